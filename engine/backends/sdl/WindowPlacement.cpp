/*
 * Fits a remembered window to the current displays: the size is clamped first, then x and y are
 * kept or dropped together by testing one point near the top-left corner.
 */
#include "engine/backends/sdl/WindowPlacement.h"

#include <algorithm>

namespace eng {
namespace {

constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;
// How much of the window's top-left corner must be on a display for the player to grab it.
constexpr int kGrabMargin = 48;

bool Contains(const DisplayArea& d, int x, int y) {
    return x >= d.x && y >= d.y && x < d.x + d.width && y < d.y + d.height;
}

}  // namespace

FittedPlacement FitPlacement(const WindowPlacement& stored,
                             const std::vector<DisplayArea>& displays) {
    // Starting at the minimum keeps clamp's upper bound from falling below its lower one, even
    // with no displays.
    int maxWidth = kMinWidth, maxHeight = kMinHeight;
    for (const DisplayArea& d : displays) {
        maxWidth = std::max(maxWidth, d.width);
        maxHeight = std::max(maxHeight, d.height);
    }
    FittedPlacement fitted;
    fitted.width = std::clamp(stored.width, kMinWidth, maxWidth);
    fitted.height = std::clamp(stored.height, kMinHeight, maxHeight);
    fitted.fullscreen = stored.fullscreen;
    const bool onScreen = std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& d) {
        // The tested point is 48 right and 24 down, so x = -40 still passes on a display starting
        // at 0 (-40 + 48 = 8).
        return Contains(d, stored.x + kGrabMargin, stored.y + kGrabMargin / 2);
    });
    if (onScreen) {
        fitted.x = stored.x;
        fitted.y = stored.y;
    }
    return fitted;
}

}  // namespace eng
