#pragma once

#include "engine/ui/Slider.h"
#include "game/core/EventBase.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The loading screen of the start-up, with its progress bar.
class LoadingUI : public UILogicInstance<LoadingUI> {
  public:
    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;
    // Shows the float progress 0..1 carried by `param`; anything else is ignored.
    void UpdateProgressbar(const EventParam& param);

    // The slider at "BottomAnchor/ProgressBar".
    eng::Ref<eng::Slider> progressbar;

  private:
    friend class UILogicInstance<LoadingUI>;
    LoadingUI() = default;
};

// The busy indicator; once made it is shown and hidden, not rebuilt.
class WaitLoadingUI : public UILogicInstance<WaitLoadingUI> {
  public:
    void Show();
    void Hide();
    void OnCreate(UIBehaviourBase* uibase) override;

    bool bshow = true;

  private:
    friend class UILogicInstance<WaitLoadingUI>;
    WaitLoadingUI() = default;
};

}  // namespace game
