#pragma once

#include "game/core/Timer.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The full-screen fade that covers a screen change.
class ChangeDayEffectUI : public UILogicInstance<ChangeDayEffectUI> {
  public:
    static constexpr float kFadeSeconds = 0.25f;

    // Covers the screen for max(time, 0.5) seconds.
    void Open(float time);
    void OnCreate(UIBehaviourBase* uibase) override;

    float showTime = 1.0f;

  private:
    friend class UILogicInstance<ChangeDayEffectUI>;
    ChangeDayEffectUI() = default;
    void OnCloseTimer(Timer& timer);
};

}  // namespace game
