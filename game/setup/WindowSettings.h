#pragma once

#include <optional>

#include "engine/backends/sdl/WindowPlacement.h"

namespace eng {
class Settings;
}

namespace game {

struct LaunchOptions;

// Settings-store keys of the window the player left last time.
inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kFullscreenKey = "Fullscreen";
// "1" keeps the music playing while the window is minimised or unfocused.
inline constexpr const char* kBackgroundMusicKey = "BackgroundMusic";

// The remembered placement; none before the first window closed or when a value is missing.
// --fullscreen and --windowed win over the remembered full-screen state.
std::optional<eng::WindowPlacement> StoredPlacement(const eng::Settings& settings,
                                                    const LaunchOptions& options);
bool StartsFullscreen(const eng::Settings& settings, const LaunchOptions& options);
void StorePlacement(eng::Settings& settings, const eng::WindowPlacement& placement);

}  // namespace game
