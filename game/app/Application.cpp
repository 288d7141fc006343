/*
 * Prepares and tears down what a run needs around its world. PrepareRun settles the data folder,
 * opens the log there, picks the asset folder and points the resource store at it; LoadFirstScene
 * then gives the world a provider that reads scene files from that folder. ReleaseRun takes the
 * shared managers, store and log down again. Missing assets are told on stderr and come back as an
 * empty result or false.
 */
#include "game/app/Application.h"

#include <iostream>

#include "engine/core/AppPaths.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetFolder.h"
#include "engine/resources/ResourceStore.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/FilePath.h"
#include "game/resources/ResourceManager.h"

namespace game {
namespace {

std::optional<std::filesystem::path> ChooseAssetFolder(const LaunchOptions& options,
                                                       const std::filesystem::path& executable) {
    // A folder given on the command line is final: when it does not exist the run stops instead of
    // falling back to the search.
    if (options.assetsDir) {
        std::filesystem::path dir = *options.assetsDir;
        if (!std::filesystem::is_directory(dir)) {
            std::cerr << "tencards: the asset folder " << dir.string() << " does not exist\n";
            return std::nullopt;
        }
        return dir;
    }
    auto found = eng::FindAssetFolder(executable);
    if (!found) {
        std::cerr << "tencards: no asset folder found beside " << executable.string()
                  << "; build the game (make build) or pass --assets DIR\n";
    }
    return found;
}

}  // namespace

std::optional<std::string> ReadSceneText(const std::filesystem::path& assetRoot,
                                         const std::string& sceneName, std::string& sourceName) {
    // The name becomes part of a path, so it is checked before the path is built. On failure
    // sourceName is left as it was.
    if (!eng::IsSafeRelativePath(sceneName))
        return std::nullopt;
    const std::filesystem::path file = assetRoot / "Scenes" / (sceneName + ".node");
    std::string text;
    if (!eng::ReadWholeFile(file.string(), text))
        return std::nullopt;
    sourceName = "Scenes/" + sceneName + ".node";
    return text;
}

void UseAssetFolder(const std::filesystem::path& assets) {
    eng::ResourceStore::Main().SetRoot(assets);
    eng::AppPaths::SetStreamingAssetsPath(assets.string());
    eng::ResourceStore::Main().SetOverlay(FilePath::GetDataFilePath("", false), "ResTxt/");
}

eng::SceneProvider SceneProviderFor(const std::filesystem::path& assetRoot) {
    // The folder is captured by value because the world keeps the provider after this call
    // returns.
    return [assetRoot](std::string_view name) -> std::optional<eng::SceneSource> {
        eng::SceneSource source;
        auto text = ReadSceneText(assetRoot, std::string(name), source.sourceName);
        if (!text)
            return std::nullopt;
        source.text = std::move(*text);
        return source;
    };
}

std::optional<std::filesystem::path> PrepareRun(const LaunchOptions& options,
                                                const std::filesystem::path& executablePath) {
    // This must come before the path is read below, or the log would open in the default data
    // folder.
    if (options.dataDir)
        eng::AppPaths::SetPersistentDataPath(*options.dataDir);
    const std::string dataDir = eng::AppPaths::PersistentDataPath();
    eng::Log::OpenFile(dataDir + "/tencards.log");
    auto assets = ChooseAssetFolder(options, executablePath);
    if (!assets)
        return std::nullopt;
    UseAssetFolder(*assets);
    return assets;
}

void ReleaseRun() {
    DependResourceManager::ResetInstance();
    ResourceManager::ResetInstance();
    AssetManager::ResetInstance();
    eng::ResourceStore::Main().Reset();
    // The log closes last, so that it is still open while the managers and the store are released.
    eng::Log::CloseFile();
}

bool LoadFirstScene(eng::World& world, const std::filesystem::path& assetRoot) {
    world.SetSceneProvider(SceneProviderFor(assetRoot));
    if (world.LoadScene(kFirstSceneName))
        return true;
    std::cerr << "tencards: the first scene \"" << kFirstSceneName << "\" is missing from "
              << assetRoot.string() << "\n";
    return false;
}

}  // namespace game
