#pragma once

#include <string>
#include <string_view>

namespace eng {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// A portrait 9:16 window that fits the usable desktop: 90% of its height (or of its width,
// when the desktop is narrow), never smaller than 180 x 320.
WindowSize PhoneWindowSize(int usableWidth, int usableHeight);

// The key name a KeyEvent carries for SDL's key name: letters in lower case ("a"), everything
// else as SDL names it ("Escape", "F11", "Return", "`").
std::string KeyNameFromSdl(std::string_view sdlName);

// Window coordinates to drawable pixels (they differ on high-DPI displays).
struct PixelScale {
    float x = 1.0f;
    float y = 1.0f;
};
PixelScale DrawableScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

}  // namespace eng
