#pragma once

#include <optional>
#include <vector>

namespace eng {

// Where a window lies on the desktop, in desktop coordinates, and whether it is full screen.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A remembered placement made safe for the displays there are now: the size at least
// 180 x 320 and at most the largest display; the position kept when the window's top-left
// corner region lies on a display, else none (the window is then centred). Full screen is
// kept as it was.
struct FittedPlacement {
    int width = 0;
    int height = 0;
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
};
FittedPlacement FitPlacement(const WindowPlacement& stored,
                             const std::vector<DisplayArea>& displays);

}  // namespace eng
