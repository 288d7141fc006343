#pragma once

#include "game/ui/UILogicBase.h"

namespace game {

// The offer of a reward video for 1000 gold.
class GoldMovieUI : public UILogicInstance<GoldMovieUI> {
  public:
    static constexpr int kRewardGold = 1000;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    void Close(eng::Node* obj);
    void ShowMovie(eng::Node* obj);
    // A finished video of type 2; it pays out even after the screen was closed.
    void AdAward();

  private:
    friend class UILogicInstance<GoldMovieUI>;
    GoldMovieUI() = default;
};

}  // namespace game
