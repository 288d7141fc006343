#pragma once

#include <optional>

namespace game {

// Registers the menu screens and the platform stand-ins, opens the start menu from the
// application frame, starts in the player's language and adds the menus' console commands.
void RegisterMenus();

// A language for this session only (--lang): it wins over the stored one and is not stored.
void SetSessionLanguage(std::optional<int> language);

}  // namespace game
