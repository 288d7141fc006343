#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/UILogicBase.h"

namespace game {

// The end-of-run screen: the run's gold against the stage's best, revive or replay, the run's
// seed and a new run with it, or leave.
class BattleEndUI : public UILogicInstance<BattleEndUI> {
  public:
    void Open(int g);
    void OnCreate(UIBehaviourBase* uibase) override;
    // Lists the end screen's lines as the likely next text while a run on `stage` plays (all
    // but the run's gold), with `seedLine` as its seed line; reads its template, places nothing.
    static void ListLikelyText(std::int32_t stage, const std::string& seedLine);
    // The seed line of a run started from `seed` that is not a daily run.
    static std::string PlainSeedLine(std::uint32_t seed);
    void Close(eng::Node* go);
    void okClick(eng::Node* go);
    // A new run on the same stage, hero and skills with the ended run's seed.
    void againClick(eng::Node* go);
    // The reward of the revive video has arrived.
    void AdAward();

    int getGold = 0;
    // The OK button offers the revive video.
    bool bmovieStart = false;

  private:
    BattleEndUI() = default;
    friend class UILogicInstance<BattleEndUI>;
    // The fade, then a new battle screen with the menus and this screen closed. A fresh run
    // starts its random source from `seed` then; a revive goes on drawing.
    void RestartBattle(std::optional<std::uint32_t> seed);
    // "Seed 123", and whether the run was the daily's scored try or one that was not scored.
    std::string SeedLine() const;
};

}  // namespace game
