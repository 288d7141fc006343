#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/backends/sdl/WindowPlacement.h"

namespace eng {

// The window class (X11) and app id (Wayland) desktop files match: "tencards", unless the
// environment names another.
void NameWindowClass();

// SDL falls back to drivers that show nothing when no display is reachable; true for those,
// unless the SDL_VIDEODRIVER variable asked for one on purpose.
bool InvisibleDriver(const std::string& driver);

// What the player reads when no display opens, with SDL's reason.
std::string NoDisplayMessage(const std::string& sdlError);

// The first placement: the remembered one fitted to today's displays, else a phone-shaped
// window centred on the first display.
FittedPlacement StartPlacement(const std::optional<WindowPlacement>& remembered);

// Sets the window's icon from a PNG; a warning when it cannot be read.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& png);

}  // namespace eng
