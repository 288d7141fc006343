#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/UILogicBase.h"

namespace game {

// The stage select: every stage, unlocked ones with their best score, and the start of a run.
class StageUI : public UILogicInstance<StageUI> {
  public:
    static constexpr std::array<const char*, 7> bgs{"g4", "g5", "g6", "g7", "g8", "g9", "g1"};
    // List height of one entry.
    static constexpr float kItemHeight = 145.0f;
    // How far the list of `rows` entries may scroll: until its last entry is at the bottom of
    // the view.
    static float MaxScroll(const eng::Node& list, int rows);

    void Open();
    void OnCreate(UIBehaviourBase* uibase) override;
    // Lists the stage select's lines as the likely next text (the start menu's main button
    // opens it), at the scale of the UI root `scale`; reads its template, places nothing.
    static void ListLikelyText(float scale);

    void checkUnlock();
    void stageClick(eng::Node* entry);
    void Back(eng::Node* obj);

    // The seed the next run starts from, typed on the seed pad; none: the start menu's own.
    std::optional<std::uint32_t> ChosenSeed() const { return chosenSeed_; }
    void ChooseSeed(std::optional<std::uint32_t> seed);

  private:
    friend class UILogicInstance<StageUI>;
    StageUI() = default;
    void OpenSeedPad(eng::Node* button);
    void ShowSeed();

    std::optional<std::uint32_t> chosenSeed_;
};

}  // namespace game
