#pragma once

#include <filesystem>

#include "game/app/CommandLine.h"

namespace game {

// Runs the game in the front end the options ask for (a window, or headless), with input,
// the developer console and a script if one is given. Returns the process exit status.
int RunGame(const LaunchOptions& options, const std::filesystem::path& executablePath);

}  // namespace game
