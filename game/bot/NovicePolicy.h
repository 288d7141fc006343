#pragma once

#include <span>

#include "game/bot/BotPolicy.h"

namespace game {

// A careful first-time player: looks at the cards in reach only, takes the one that hurts least
// (never one that kills while another does not), prefers by plain rules what it can see is good
// (a weapon when unarmed, a potion when hurt, gold, a monster the weapon kills), never looks at
// the turns ahead, never sells, and plays every card skill as soon as it holds one (the full heal
// once hurt). Deterministic; moves in `refused` are never chosen. None when nothing is left.
BotMove ChooseNoviceMove(const BotBoard& board, std::span<const BotMove> refused = {});

}  // namespace game
