#include "game/app/Application.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/core/AppPaths.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/AssetFolder.h"
#include "engine/resources/ResourceStore.h"
#include "game/app/AppMain.h"
#include "game/resources/FilePath.h"

namespace game {
namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 30.0f;

std::optional<std::filesystem::path> ChooseAssetFolder(const LaunchOptions& options,
                                                       const std::filesystem::path& executable) {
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

// Frames run on real time, paced to the target frame rate, unless a fixed step is asked for.
void RunFrames(eng::World& world, const LaunchOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0;; ++frame) {
        if (options.maxFrames && frame >= *options.maxFrames)
            break;
        if (world.QuitRequested())
            break;
        float dt = kDefaultFrameSeconds;
        if (options.fixedDeltaTime) {
            dt = *options.fixedDeltaTime;
        } else {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.Step(dt);
        if (!options.fixedDeltaTime) {
            const int fps = eng::Time::TargetFrameRate() > 0 ? eng::Time::TargetFrameRate() : 30;
            const auto due = last + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    world.NotifyQuit();
}

}  // namespace

std::optional<std::string> ReadSceneText(const std::filesystem::path& assetRoot,
                                         const std::string& sceneName, std::string& sourceName) {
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

int RunApplication(const LaunchOptions& options, const std::filesystem::path& executablePath) {
    if (!options.headless) {
        std::cerr << "tencards: no window front end is built yet; run with --headless\n";
        return 2;
    }
    if (options.dataDir)
        eng::AppPaths::SetPersistentDataPath(*options.dataDir);
    const std::string dataDir = eng::AppPaths::PersistentDataPath();
    eng::Log::OpenFile(dataDir + "/tencards.log");

    const auto assets = ChooseAssetFolder(options, executablePath);
    if (!assets)
        return 1;
    UseAssetFolder(*assets);

    eng::World world;
    const std::filesystem::path assetRoot = *assets;
    world.SetSceneProvider([assetRoot](std::string_view name) -> std::optional<eng::SceneSource> {
        eng::SceneSource source;
        auto text = ReadSceneText(assetRoot, std::string(name), source.sourceName);
        if (!text)
            return std::nullopt;
        source.text = std::move(*text);
        return source;
    });
    if (!world.LoadScene(kFirstSceneName)) {
        std::cerr << "tencards: the first scene \"" << kFirstSceneName << "\" is missing from "
                  << assetRoot.string() << "\n";
        return 1;
    }
    RunFrames(world, options);
    eng::Log::CloseFile();
    return 0;
}

}  // namespace game
