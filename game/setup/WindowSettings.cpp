/*
 * Translates between the settings store and the window's placement, with the launch options
 * overriding the stored fullscreen choice.
 */
#include "game/setup/WindowSettings.h"

#include "engine/core/Settings.h"
#include "game/app/CommandLine.h"

namespace game {

bool StartsFullscreen(const eng::Settings& settings, const LaunchOptions& options) {
    // Either option overrides the settings; with both given, fullscreen wins.
    if (options.fullscreen || options.windowed)
        return options.fullscreen;
    return settings.GetInt(kFullscreenKey, 0) == 1;
}

std::optional<eng::WindowPlacement> StoredPlacement(const eng::Settings& settings,
                                                    const LaunchOptions& options) {
    // All four keys must exist, so a half-written placement is ignored as a whole. The fullscreen
    // key is not required, since StartsFullscreen has a default for it.
    for (const char* key : {kWindowXKey, kWindowYKey, kWindowWidthKey, kWindowHeightKey}) {
        if (!settings.HasKey(key))
            return std::nullopt;
    }
    eng::WindowPlacement placement;
    placement.x = settings.GetInt(kWindowXKey);
    placement.y = settings.GetInt(kWindowYKey);
    placement.width = settings.GetInt(kWindowWidthKey);
    placement.height = settings.GetInt(kWindowHeightKey);
    placement.fullscreen = StartsFullscreen(settings, options);
    return placement;
}

void StorePlacement(eng::Settings& settings, const eng::WindowPlacement& placement) {
    settings.SetInt(kWindowXKey, placement.x);
    settings.SetInt(kWindowYKey, placement.y);
    settings.SetInt(kWindowWidthKey, placement.width);
    settings.SetInt(kWindowHeightKey, placement.height);
    // Written as 1 or 0 to match the == 1 test in StartsFullscreen. Settings::Save is not called
    // here.
    settings.SetInt(kFullscreenKey, placement.fullscreen ? 1 : 0);
}

}  // namespace game
