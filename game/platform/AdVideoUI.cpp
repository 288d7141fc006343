/*
 * Runs a reward video as a countdown panel. Play keeps the length and the callback and opens the
 * panel, OnCreate starts a one-second timer, and either the countdown or the close button ends in
 * Finish, which reports whether the time ran out.
 */
#include "game/platform/AdVideoUI.h"

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "game/core/TimerManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIBehaviourBase.h"

namespace game {

void AdVideoUI::Play(int seconds, std::function<void(bool)> finished) {
    // Both fields are set before the panel is created, because OnCreate shows secondsLeft at once.
    secondsLeft = seconds;
    finished_ = std::move(finished);
    PanelManager::Instance().CreatePanel(kName);
}

void AdVideoUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    uibase->AddClick(FindWidget("close"), UIBehaviourBase::VoidDelegate(this, &AdVideoUI::Close));
    ShowCountdown();
    TimerManager::Instance().Schedule(1.0f, TimerTickCallback(this, &AdVideoUI::OnSecond), true);
}

void AdVideoUI::Destroy() {
    TimerManager::Instance().Dispose(TimerTickCallback(this, &AdVideoUI::OnSecond));
    UILogicBase::Destroy();
}

void AdVideoUI::OnSecond(Timer&) {
    --secondsLeft;
    ShowCountdown();
    if (secondsLeft <= 0)
        Finish(true);
}

void AdVideoUI::Close(eng::Node*) {
    Finish(false);
}

void AdVideoUI::Finish(bool watched) {
    TimerManager::Instance().Dispose(TimerTickCallback(this, &AdVideoUI::OnSecond));
    // Moving the callback out first means a second Finish reports nothing, and a callback that
    // calls Play keeps its new one.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    PanelManager::Instance().ClosePanel(kName);
    if (finished)
        finished(watched);
}

void AdVideoUI::ShowCountdown() {
    if (eng::Node* count = FindWidget("count")) {
        if (auto* label = count->GetComponent<eng::Label>())
            label->SetText(std::to_string(secondsLeft > 0 ? secondsLeft : 0));
    }
}

}  // namespace game
