#pragma once

namespace game {

// Registers the game's component types and connects every hook of the application frame to
// the piece of the game that fills it. Call once before the first scene loads.
void SetUpGame();

}  // namespace game
