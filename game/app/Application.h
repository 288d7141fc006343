#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/app/CommandLine.h"

namespace eng {
class World;
}

namespace game {

// The scene every run starts with; it holds the node "AppMain" with the driver.
inline constexpr const char* kFirstSceneName = "StartScene";

// Reads engine scenes from "Scenes/<name>.node" in the asset folder.
std::optional<std::string> ReadSceneText(const std::filesystem::path& assetRoot,
                                         const std::string& sceneName, std::string& sourceName);

// Points the resource store at the asset folder, with tables installed by a content update in
// the data folder taking precedence.
void UseAssetFolder(const std::filesystem::path& assets);

// Sets up folders, log, assets and the world, then runs frames until the frame limit or a
// quit request. Returns the process exit status.
int RunApplication(const LaunchOptions& options, const std::filesystem::path& executablePath);

}  // namespace game
