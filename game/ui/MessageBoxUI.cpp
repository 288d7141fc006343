/*
 * Holds one question at a time, its text, kind and callback, and shows it in a single panel.
 * Opening stores the question first and then asks PanelManager for the panel: OnCreate fills a new
 * one, and the CreatePanel callback refills one that already exists. A click takes the callback,
 * closes the panel and then runs the callback.
 */
#include "game/ui/MessageBoxUI.h"

#include "engine/ui/Label.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"
#include "game/ui/UILogicManager.h"

namespace game {

void MessageBoxUI::OpenMassageTip(const std::string& tipinfo, std::function<void()> back) {
    tipstr = tipinfo;
    back_tip = std::move(back);
    massageType = EMassageType::Tip;
    OpenPanel();
}

void MessageBoxUI::OpenMassageConfim(const std::string& tipinfo, ActionBoolBack back) {
    tipstr = tipinfo;
    back_confim = std::move(back);
    massageType = EMassageType::Confim;
    OpenPanel();
}

void MessageBoxUI::OpenPanel() {
    // A box still on screen (or fading out) shows the new question at once.
    PanelManager::Instance().CreatePanel(UILogicManager::GetUIName(EUILogicType::MessageBoxUI),
                                         [](eng::Node* panel) {
                                             // OnCreate does not run again for a reused panel, so
                                             // this call is what brings the new text and buttons
                                             // to it.
                                             MessageBoxUI& box = Instance();
                                             if (box.transform.Get() == panel)
                                                 box.ShowContents();
                                         });
}

void MessageBoxUI::ShowContents() {
    if (eng::Node* info = FindWidget("infoLabel")) {
        if (auto* label = info->GetComponent<eng::Label>())
            label->SetText(tipstr);
    }
    // All three buttons are set each time, since a reused box may still show those of the other
    // kind.
    const bool tip = massageType == EMassageType::Tip;
    if (eng::Node* ok = FindWidget("ButtonOK"))
        ok->SetActive(tip);
    if (eng::Node* confirm = FindWidget("ButtonConfim"))
        confirm->SetActive(!tip);
    if (eng::Node* cancel = FindWidget("ButtonCancle"))
        cancel->SetActive(!tip);
}

void MessageBoxUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    ShowContents();
    uibase->AddClick(FindWidget("ButtonOK/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnOKClick));
    uibase->AddClick(FindWidget("ButtonConfim/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnConfimClick));
    uibase->AddClick(FindWidget("ButtonCancle/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnCancleClick));
}

bool MessageBoxUI::Answered() const {
    // Turns false again when CreatePanel calls off the fade, so a reopened box takes clicks.
    return PanelManager::Instance().IsClosing(UIName);
}

// Each answer is taken before the callback runs, so a box the callback opens keeps its own.
void MessageBoxUI::BtnOKClick(eng::Node*) {
    if (Answered())
        return;
    std::function<void()> back = std::move(back_tip);
    back_tip = nullptr;
    CloseUI();
    if (back)
        back();
}

void MessageBoxUI::BtnConfimClick(eng::Node*) {
    Answer(true);
}

void MessageBoxUI::BtnCancleClick(eng::Node*) {
    Answer(false);
}

void MessageBoxUI::Answer(bool yes) {
    if (Answered())
        return;
    // A moved-from std::function has an unspecified value, hence the explicit null below. CloseUI
    // must precede the callback: after it, it would close a box the callback had just opened.
    ActionBoolBack back = std::move(back_confim);
    back_confim = nullptr;
    CloseUI();
    if (back)
        back(yes);
}

}  // namespace game
