/*
 * Stateless arithmetic for the window and its input: it sizes a 9:16 window, normalises key names
 * and relates window units to drawable pixels.
 */
#include "engine/backends/sdl/WindowLayout.h"

#include <algorithm>

namespace eng {

WindowSize PhoneWindowSize(int usableWidth, int usableHeight) {
    constexpr int kMinHeight = 320;
    int height = usableHeight * 9 / 10;
    // For 400 x 1000 usable, height 900 would need width 506, over the 360 allowed, so height
    // becomes 640 and width 360.
    if (height * 9 / 16 > usableWidth * 9 / 10)
        height = usableWidth * 9 / 10 * 16 / 9;
    height = std::max(height, kMinHeight);
    return {height * 9 / 16, height};
}

std::string KeyNameFromSdl(std::string_view sdlName) {
    std::string name(sdlName);
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

PixelScale DrawableScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A zero or negative size gives a scale of 1, which also avoids dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return {};
    return {static_cast<float>(drawableWidth) / windowWidth,
            static_cast<float>(drawableHeight) / windowHeight};
}

}  // namespace eng
