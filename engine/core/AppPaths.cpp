/*
 * Resolves the app's folders from overrides held in one process-wide state, falling back to
 * environment variables. The data and cache getters work out their path afresh on each call and
 * pass it through Ensure, which tries to create the folder first. The streaming assets path skips
 * both steps and is returned as set.
 */
#include "engine/core/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kAppFolder = "tencards";

struct PathState {
    std::string dataOverride;
    std::string streamingAssets;
    std::string cacheOverride;
    std::set<std::string> reportedFailures;
};

PathState& State() {
    static PathState state;
    return state;
}

// A variable set to an empty string counts as unset. With HOME=/home/u and no XDG variable,
// ".local/share" gives /home/u/.local/share/tencards.
std::string FromEnvironment(const char* xdgVariable, const char* homeFallback) {
    const char* xdg = std::getenv(xdgVariable);
    if (xdg && *xdg)
        return std::string(xdg) + "/" + kAppFolder;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/" + homeFallback + "/" + kAppFolder;
    // No home folder at all: keep data beside the working directory rather than nowhere.
    return std::string(".") + "/" + kAppFolder;
}

const std::string& Ensure(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // insert reports true only for a path not yet in the set, so a failing path is logged once
    // until Reset.
    if (ec && State().reportedFailures.insert(path).second) {
        Log::Warning("Cannot create folder " + path + ": " + ec.message());
    }
    return path;
}

}  // namespace

std::string AppPaths::PersistentDataPath() {
    const auto& s = State();
    // Ensure returns a reference to the temporary string, which lives until the result has been
    // copied out.
    return Ensure(s.dataOverride.empty() ? FromEnvironment("XDG_DATA_HOME", ".local/share")
                                         : s.dataOverride);
}

void AppPaths::SetPersistentDataPath(std::string path) {
    State().dataOverride = std::move(path);
}

std::string AppPaths::StreamingAssetsPath() {
    return State().streamingAssets;
}

void AppPaths::SetStreamingAssetsPath(std::string path) {
    State().streamingAssets = std::move(path);
}

std::string AppPaths::TemporaryCachePath() {
    const auto& s = State();
    return Ensure(s.cacheOverride.empty() ? FromEnvironment("XDG_CACHE_HOME", ".cache")
                                          : s.cacheOverride);
}

void AppPaths::SetTemporaryCachePath(std::string path) {
    State().cacheOverride = std::move(path);
}

void AppPaths::Reset() {
    // Also clears the asset path and the record of logged failures.
    State() = PathState{};
}

}  // namespace eng
