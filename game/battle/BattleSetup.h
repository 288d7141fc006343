#pragma once

namespace game {

// Registers the battle screens, the save of a run in progress and the battle's console
// commands.
void RegisterBattle();

}  // namespace game
