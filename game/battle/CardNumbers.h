#pragma once

#include <string>

#include "game/battle/BattlePresenter.h"

namespace game {

class BattleLogic;
class CardBase;

// The numbers behind a card as the board stands: what the hero's weapon would lose on it, what
// fighting it bare-handed costs, how much it heals or steals each turn. Empty when none apply.
std::string CardNumbersText(const CardBase& card, const BattleLogic& logic);
// What the card information panel shows of the card as the board stands.
BattleCardInfo CardInfoOf(const CardBase& card, const BattleLogic& logic);

}  // namespace game
