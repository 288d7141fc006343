#pragma once

#include <memory>
#include <string>

namespace game {

class CardBase;

// The developer commands that open a battle, set up its board and hero and describe it.
void RegisterBattleCommands();

// A new card of the console's kind name ("monster", "gold", ...) at `pos`; `id` is the row
// for monsters, weapons and skill cards. Null for an unknown kind.
std::shared_ptr<CardBase> MakeBoardCard(const std::string& kind, int id, int pos);
bool KindTakesRow(const std::string& kind);

// The battle as one JSON object, or "null" when no run is on.
std::string DescribeBattle();

}  // namespace game
