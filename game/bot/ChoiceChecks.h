#pragma once

#include <string>
#include <vector>

namespace game {

class BattleLogic;

// What is wrong with the battle as a choice phase begins: positions 1 to 10 not holding exactly
// one card each, the hero's health outside 0..MaxHp, the run's gold below `lastGold` (gold is
// never taken away). Empty when all is well.
std::vector<std::string> ChoicePhaseFaults(const BattleLogic& logic, int lastGold);

}  // namespace game
