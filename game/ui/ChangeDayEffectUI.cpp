/*
 * Runs a timed cover: the whole panel fades in, its sprite fades out at the end, and a timer then
 * closes the panel. Open must set showTime before it creates the panel, because OnCreate derives
 * every delay from it.
 */
#include "game/ui/ChangeDayEffectUI.h"

#include <algorithm>

#include "engine/ui/Tweens.h"
#include "game/core/TimerManager.h"
#include "game/ui/PanelManager.h"

namespace game {
namespace {

void Fade(eng::Node& node, float from, float to, float delay) {
    auto* tween = node.GetComponent<eng::TweenAlpha>();
    if (!tween)
        tween = node.AddComponent<eng::TweenAlpha>();
    tween->from = from;
    tween->to = to;
    tween->duration = ChangeDayEffectUI::kFadeSeconds;
    tween->delay = delay;
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace

void ChangeDayEffectUI::Open(float time) {
    // The floor is twice kFadeSeconds, so the fade out never starts before the fade in ends.
    showTime = std::max(time, 0.5f);
    PanelManager::Instance().CreatePanel(EUILogicType::ChangeDayEffectUI);
}

void ChangeDayEffectUI::OnCreate(UIBehaviourBase* uibase) {
    UILogicBase::OnCreate(uibase);
    Fade(*node.Get(), 0.0f, 1.0f, 0.0f);
    if (eng::Node* sprite = FindWidget("Sprite"))
        Fade(*sprite, 1.0f, 0.0f, showTime - kFadeSeconds);
    // For a time of 1, the fade out runs from 0.75 to 1 and the panel closes at 1.1, after the
    // last fade.
    TimerManager::Instance().Schedule(
        showTime + 0.1f, TimerTickCallback(this, &ChangeDayEffectUI::OnCloseTimer), true);
}

void ChangeDayEffectUI::OnCloseTimer(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    CloseUI();
}

}  // namespace game
