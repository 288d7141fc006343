#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/Recording.h"

namespace game {

// The settings and save file of the current data folder, as bytes (nothing when absent).
std::optional<std::string> CurrentSettingsBytes();
std::optional<std::string> CurrentSaveBytes();

// Puts a recording's starting settings and save into the current data folder; false with
// `error` naming the file that could not be written.
bool InstallStartFiles(const Recording& recording, std::string& error);

// Reads and checks a recording file; nothing with `error` naming what is wrong.
std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string& error);
// Writes it whole or not at all; false with `error`.
bool SaveRecording(const Recording& recording, const std::filesystem::path& file,
                   std::string& error);

}  // namespace game
