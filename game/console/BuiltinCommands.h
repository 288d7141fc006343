#pragma once

#include <functional>
#include <string>

namespace game {

// Registers the developer commands every build has: help, gold, unlock, hero, stage, seed,
// timescale, lang, text, save, screens, state and the overlay commands pop, tip, msg, confirm,
// fade, wait.
void RegisterBuiltinCommands();

// What the console needs from the front end; either may be empty.
struct ConsoleEnvironment {
    // After the language changed: fonts and label layouts follow.
    std::function<void(int language)> languageChanged;
    // After the language changed: the open menus are made again in it; false when no menu
    // was open.
    std::function<bool()> rebuildMenus;
    // Asks the app to quit with an exit code.
    std::function<void(int code)> quit;

    static ConsoleEnvironment& Current();
};

// The open panels and tip panels as one line of JSON with the player data.
std::string DescribeState();

}  // namespace game
