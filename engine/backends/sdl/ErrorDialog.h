#pragma once

#include <string>

namespace eng {

// Shows `text` in the system's error dialog and waits for the player to close it; used when
// the game cannot start, before any window exists. False when no display can show it.
bool ShowErrorDialog(const std::string& title, const std::string& text);

}  // namespace eng
