#pragma once

#include <array>
#include <cstdint>

#include "game/bot/BotPolicy.h"

namespace game {

class BattleLogic;

// The bot's view of the live battle: every card on the board and the hero.
BotBoard ReadBoard(const BattleLogic& logic);
// The same into `board`, keeping the room it has: the bot reads one for every move.
void ReadBoard(const BattleLogic& logic, BotBoard& board);

// The bombs and explosives on the board by position, with their values, and where the hero
// stands: what tells which of them blew under the hero. Read after every change of the rules.
struct BotFuses {
    // ECard_null where no bomb or explosive lies.
    std::array<ECardType, 11> kind{};
    std::array<int, 11> att{};
    int heroPos = 3;
    // The newest card made when these were read, and whether any fuse was on the board: a card's
    // kind never changes, so a board with no fuse keeps none until a new card is made.
    std::uint64_t newestCard = 0;
    bool any = false;
};
void ReadFuses(const BattleLogic& logic, BotFuses& fuses);

}  // namespace game
