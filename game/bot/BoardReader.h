#pragma once

#include <array>

#include "game/bot/BotPolicy.h"

namespace game {

class BattleLogic;

// The bot's view of the live battle: every card on the board and the hero.
BotBoard ReadBoard(const BattleLogic& logic);
// The same into `board`, keeping the room it has: the fast bot reads a board on every change.
void ReadBoard(const BattleLogic& logic, BotBoard& board);

// The lit fuses on the board (bombs and explosives by position, with their fuse values) and
// where the hero stands: what tells which fuse blew under the hero.
struct BotFuses {
    // ECard_null where no bomb or explosive lies.
    std::array<ECardType, 11> kind{};
    std::array<int, 11> att{};
    int heroPos = 3;
};
void ReadFuses(const BattleLogic& logic, BotFuses& fuses);

}  // namespace game
