#pragma once

#include <optional>
#include <string>

namespace game {

// Registers the menu screens and the platform stand-ins, opens the start menu from the
// application frame, starts in the player's language and adds the menus' console commands.
void RegisterMenus();

// The language to start in: the stored one when it is 1 to 14, else the system's (a locale
// such as "en_US.UTF-8" or "zh_TW") when it is one of the fourteen, else 1.
int StartLanguage(std::optional<int> stored, const std::string& systemLocale);

// The system's locale from LC_ALL, else LC_MESSAGES, else LANG; empty when none is set.
std::string SystemLocale();

}  // namespace game
