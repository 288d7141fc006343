#pragma once

#include <functional>

namespace eng {
class Node;
class World;
}  // namespace eng

namespace game {

// The back key: hides the developer console, else closes the topmost screen that may be
// closed (a message box answers as cancel or OK), else asks whether to leave the game.
// Nothing happens while a loading screen, fade or busy indicator is on top.
void HandleEscape(eng::World& world);

// The on-screen back button's key (Backspace, a controller's B): in a battle the give-up
// question, on a screen with a back button that button, a message box answers as cancel,
// another closable screen closes; nothing on the start menu or while a loading screen, fade
// or busy indicator is on top. `click` presses a node as the player would.
void HandleBack(const std::function<void(eng::Node*)>& click);

}  // namespace game
