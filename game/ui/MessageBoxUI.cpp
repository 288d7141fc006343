#include "game/ui/MessageBoxUI.h"

#include "engine/ui/Label.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void MessageBoxUI::OpenMassageTip(const std::string& tipinfo, std::function<void()> back) {
    tipstr = tipinfo;
    back_tip = std::move(back);
    massageType = EMassageType::Tip;
    PanelManager::Instance().CreatePanel(EUILogicType::MessageBoxUI);
}

void MessageBoxUI::OpenMassageConfim(const std::string& tipinfo, ActionBoolBack back) {
    tipstr = tipinfo;
    back_confim = std::move(back);
    massageType = EMassageType::Confim;
    PanelManager::Instance().CreatePanel(EUILogicType::MessageBoxUI);
}

void MessageBoxUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    if (eng::Node* info = FindWidget("infoLabel")) {
        if (auto* label = info->GetComponent<eng::Label>())
            label->SetText(tipstr);
    }
    const bool tip = massageType == EMassageType::Tip;
    if (eng::Node* ok = FindWidget("ButtonOK"))
        ok->SetActive(tip);
    if (eng::Node* confirm = FindWidget("ButtonConfim"))
        confirm->SetActive(!tip);
    if (eng::Node* cancel = FindWidget("ButtonCancle"))
        cancel->SetActive(!tip);
    uibase->AddClick(FindWidget("ButtonOK/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnOKClick));
    uibase->AddClick(FindWidget("ButtonConfim/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnConfimClick));
    uibase->AddClick(FindWidget("ButtonCancle/Button"),
                     UIBehaviourBase::VoidDelegate(this, &MessageBoxUI::BtnCancleClick));
}

void MessageBoxUI::BtnOKClick(eng::Node*) {
    CloseUI();
    if (back_tip)
        back_tip();
}

void MessageBoxUI::BtnConfimClick(eng::Node*) {
    CloseUI();
    if (back_confim)
        back_confim(true);
}

void MessageBoxUI::BtnCancleClick(eng::Node*) {
    CloseUI();
    if (back_confim)
        back_confim(false);
}

}  // namespace game
