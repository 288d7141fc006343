#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattleEnums.h"

namespace game {

// What dealt the hero's last damage: a card kind (with the monster's row id), a hazard at the
// end of a turn, or the turn cap that ended the run.
struct RunCause {
    std::string kind;
    // The monster's row id; 0 for everything else.
    int id = 0;

    bool operator==(const RunCause&) const = default;
    // "monster 605", "bomb", "turn cap".
    std::string Text() const;
};

// One whole run the bot played, from the stage select to the end-of-run screen.
struct RunRecord {
    int index = 0;
    int stage = 0;
    int hero = 0;
    std::uint32_t seed = 0;
    int score = 0;
    // Choices that the battle acted on.
    int turns = 0;
    bool revived = false;
    RunCause cause;
    // Cards the hero acted on, by kind name.
    std::map<std::string, int> cardsTaken;
    // Broken rules seen during the run (a board that is not whole, health out of range, ...).
    std::vector<std::string> faults;
};

inline constexpr std::string_view kTurnCapCause = "turn cap";
inline constexpr std::string_view kStalledCause = "stalled";

// The report's name of a card kind ("monster", "flame thrower", ...).
std::string_view CardKindName(ECardType kind);

}  // namespace game
