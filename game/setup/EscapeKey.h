#pragma once

namespace eng {
class World;
}

namespace game {

// The back key: hides the developer console, else closes the topmost screen that may be
// closed (a message box answers as cancel or OK), else asks whether to leave the game.
// Nothing happens while a loading screen, fade or busy indicator is on top.
void HandleEscape(eng::World& world);

}  // namespace game
