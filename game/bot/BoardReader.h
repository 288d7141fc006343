#pragma once

#include "game/bot/BotPolicy.h"

namespace game {

class BattleLogic;

// The bot's view of the live battle: every card on the board and the hero.
BotBoard ReadBoard(const BattleLogic& logic);

}  // namespace game
