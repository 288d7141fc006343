/*
 * Drives two screens through PanelManager: one whose slider follows a progress event, and a busy
 * indicator that is switched on and off. The progress handler is registered when the panel is
 * created and unregistered in Destroy. The indicator records the last request in bshow, because
 * its panel may finish loading after Hide was called.
 */
#include "game/ui/LoadingUI.h"

#include "game/app/GlobalVariable.h"
#include "game/core/GameEventMgr.h"
#include "game/ui/PanelManager.h"

namespace game {

void LoadingUI::Open() {
    PanelManager::Instance().CreatePanel(EUILogicType::LoadingUI);
}

void LoadingUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    eng::Node* bar = FindWidget("BottomAnchor/ProgressBar");
    progressbar = bar ? bar->GetComponent<eng::Slider>() : nullptr;
    if (auto* slider = progressbar.Get())
        slider->SetValue(0.0f);
    GameEventMgr::Instance().RegisterEvent(GlobalVariable::Event_LoadingProgressbar,
                                           HandlerEvent(this, &LoadingUI::UpdateProgressbar));
}

void LoadingUI::Destroy() {
    GameEventMgr::Instance().UnRegisterEvent(GlobalVariable::Event_LoadingProgressbar,
                                             HandlerEvent(this, &LoadingUI::UpdateProgressbar));
    UILogicBase::Destroy();
    progressbar = nullptr;
}

void LoadingUI::UpdateProgressbar(const EventParam& param) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an int or
    // double payload leaves the bar as it was.
    const float* value = std::any_cast<float>(&param);
    if (!value)
        return;
    if (auto* slider = progressbar.Get())
        slider->SetValue(*value);
}

void WaitLoadingUI::Show() {
    bshow = true;
    if (eng::Node* panel = node.Get())
        panel->SetActive(true);
    else
        PanelManager::Instance().CreatePanel(EUILogicType::WaitLoadingUI);
}

void WaitLoadingUI::Hide() {
    bshow = false;
    if (eng::Node* panel = node.Get())
        panel->SetActive(false);
}

void WaitLoadingUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    // Hide may have run during loading, when there was no node to switch off.
    if (!bshow)
        node->SetActive(false);
}

}  // namespace game
