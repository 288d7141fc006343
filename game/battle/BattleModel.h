#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/BattleEvents.h"

namespace game {

class BattleLogic;
class DataManager;
class GameData;

// The rules alone: a run on their own clock with no scene. Each input is resolved at once, the
// rules' delays run out in frames of `frameSeconds`, and the answer is what happened, in order,
// stamped with seconds since the input. The rules read `tables` and `player` while the model
// lives, and nothing of them after it.
class BattleModel {
  public:
    struct Input {
        enum class Kind { Card, CardSkill, Sell, SpareWeapon, GiveUp, Revive };
        Kind kind = Kind::Card;
        // The board position, the card skill's id or the spare weapon's index.
        int value = 0;
    };

    BattleModel(BattleLogic& rules, const DataManager& tables, GameData& player,
                float frameSeconds = 1.0f / 60.0f);
    ~BattleModel();
    BattleModel(const BattleModel&) = delete;
    BattleModel& operator=(const BattleModel&) = delete;

    // A new run of `stage` from `seed`, up to its first choice.
    std::vector<BattleEvent> Start(int stage, std::int32_t seed);
    std::vector<BattleEvent> Apply(const Input& input);
    // What was shown since the last answer outside any input (a console command, a test).
    std::vector<BattleEvent> Pending() { return events_.Take(); }
    // The rules settled: waiting for the player with no delay pending, or the run is booked.
    bool Settled() const { return settled_; }
    const BattleLogic& Rules() const;

  private:
    std::vector<BattleEvent> Resolve();

    BattleLogic& rules_;
    float frame_;
    double inputAt_ = 0;
    bool settled_ = false;
    BattleEventList events_;
};

}  // namespace game
