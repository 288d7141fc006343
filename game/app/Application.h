#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/app/CommandLine.h"

namespace game {

// The scene every run starts with; it holds the node "AppMain" with the driver.
inline constexpr const char* kFirstSceneName = "StartScene";

// Reads engine scenes from "Scenes/<name>.node" in the asset folder.
std::optional<std::string> ReadSceneText(const std::filesystem::path& assetRoot,
                                         const std::string& sceneName, std::string& sourceName);

// Points the resource store at the asset folder, with the tables of a content update in the
// data folder taking precedence over the shipped ones.
void UseAssetFolder(const std::filesystem::path& assets);

// The scene provider over the asset folder's "Scenes/".
eng::SceneProvider SceneProviderFor(const std::filesystem::path& assetRoot);

// Sets up the data folder, the log file and the asset store for a run; gives the asset folder,
// or nothing after telling on stderr what is missing.
std::optional<std::filesystem::path> PrepareRun(const LaunchOptions& options,
                                                const std::filesystem::path& executablePath);

// Undoes PrepareRun once the run's world is gone: the resource caches (their templates hold
// nodes, which must go while the engine's object table still lives), the store and the log.
void ReleaseRun();

// Loads the first scene into `world`; false after telling on stderr that it is missing.
bool LoadFirstScene(eng::World& world, const std::filesystem::path& assetRoot);

}  // namespace game
