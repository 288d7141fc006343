#pragma once

#include <memory>
#include <string>

namespace game {

class BattleLogic;
class CardBase;

// The developer commands that open a battle, set up its board and hero and describe it.
void RegisterBattleCommands();

// A new card in `logic`'s run of the kind the console names ("monster", "gold", ...) at `pos`;
// `id` is the row for monsters, weapons and skill cards. Null for an unknown kind.
std::shared_ptr<CardBase> MakeBoardCard(BattleLogic& logic, const std::string& kind, int id,
                                        int pos);
bool KindTakesRow(const std::string& kind);

// The battle as one JSON object, or "null" when no run is on.
std::string DescribeBattle();

}  // namespace game
