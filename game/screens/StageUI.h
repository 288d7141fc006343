#pragma once

#include <array>
#include <string>

#include "game/ui/UILogicBase.h"

namespace game {

// The stage select: every stage, unlocked ones with their best score, and the start of a run.
class StageUI : public UILogicInstance<StageUI> {
  public:
    static constexpr std::array<const char*, 7> bgs{"g4", "g5", "g6", "g7", "g8", "g9", "g1"};
    // List height of one entry, and how far the list may scroll.
    static constexpr float kItemHeight = 145.0f;
    static constexpr float kMaxScroll = 1170.0f;

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;

    void checkUnlock();
    void stageClick(eng::Node* entry);
    void Back(eng::Node* obj);

  private:
    friend class UILogicInstance<StageUI>;
    StageUI() = default;
};

}  // namespace game
