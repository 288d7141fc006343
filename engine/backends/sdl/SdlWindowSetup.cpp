/*
 * Prepares an SDL window: environment hints for the window class, a check of the driver SDL chose,
 * a starting size and place, and an icon. The functions share no state. NameWindowClass has to run
 * before the video subsystem starts, while StartPlacement needs it running, since it asks SDL for
 * the displays.
 */
#include "engine/backends/sdl/SdlWindowSetup.h"

#include <SDL_image.h>

#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/WindowLayout.h"
#include "engine/core/Log.h"

namespace eng {

void NameWindowClass() {
    // SDL reads these when the video subsystem starts; a player's own choice stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "tencards", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "tencards", 0);
}

bool InvisibleDriver(const std::string& driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty variable counts as unset; any other value gives false, whichever driver it names.
    if (asked && *asked)
        return false;
    return driver == "offscreen" || driver == "dummy";
}

std::string NoDisplayMessage(const std::string& sdlError) {
    return "no display found (" + sdlError +
           "); start the game inside a desktop session (DISPLAY or WAYLAND_DISPLAY set), or "
           "run it with --headless";
}

FittedPlacement StartPlacement(const std::optional<WindowPlacement>& remembered) {
    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable{};
        // A display whose bounds cannot be read is left out, so the list can end up empty and a
        // fresh window then gets 450 by 800.
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0)
            displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    if (remembered && remembered->width > 0 && remembered->height > 0)
        return FitPlacement(*remembered, displays);
    FittedPlacement fresh;
    const WindowSize size = displays.empty()
                                ? WindowSize{450, 800}
                                : PhoneWindowSize(displays.front().width, displays.front().height);
    fresh.width = size.width;
    fresh.height = size.height;
    return fresh;
}

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& png) {
    if (png.empty())
        return;
    SDL_Surface* icon = IMG_Load(png.string().c_str());
    if (!icon) {
        Log::Warning("Window icon " + png.string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

}  // namespace eng
