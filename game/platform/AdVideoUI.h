#pragma once

#include <functional>

#include "game/core/Timer.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The stand-in advertising service's full-screen video: a countdown that ends in the reward,
// with a close button that ends it early without one.
class AdVideoUI : public UILogicInstance<AdVideoUI> {
  public:
    static constexpr const char* kName = "AdVideoUI";

    // Shows the video for `seconds`; `finished(true)` when it ran out, `(false)` when closed.
    void Play(int seconds, std::function<void(bool watched)> finished);
    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;
    void Close(eng::Node* obj);

    int secondsLeft = 0;

  private:
    friend class UILogicInstance<AdVideoUI>;
    AdVideoUI() = default;
    void OnSecond(Timer& timer);
    void Finish(bool watched);
    void ShowCountdown();
    std::function<void(bool)> finished_;
};

}  // namespace game
