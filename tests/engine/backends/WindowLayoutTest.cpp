/*
 * Checks the window arithmetic and key naming with fixed inputs: the portrait size chosen for a
 * desktop, the names given to keys, and the ratio of drawable pixels to window points.
 */
#include <gtest/gtest.h>

#include "engine/backends/sdl/WindowLayout.h"

namespace eng {
namespace {

TEST(PhoneWindowSize, IsPortraitAndFitsTheDesktop) {
    struct Case {
        int usableWidth, usableHeight;
        int width, height;
    };
    // The shape is 9:16, rounded down: 90% of 1040 is 936, and 936 * 9 / 16 = 526.5 becomes 526.
    // For the narrow desktop 90% of 600 is 540, which gives a height of 960. The least size wins
    // even where it is taller than the desktop, as 320 is against 200.
    const Case cases[] = {
        {1920, 1040, 526, 936},  // a landscape desktop: 90% of its height
        {3840, 2120, 1073, 1908},
        {600, 1900, 540, 960},  // narrow: limited by the width
        {200, 200, 180, 320},   // tiny: the smallest usable window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        const WindowSize size = PhoneWindowSize(c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(KeyNameFromSdl, LowersLettersOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"A", "a"}, {"Z", "z"},           {"Escape", "Escape"}, {"F11", "F11"},
        {"`", "`"}, {"Return", "Return"}, {"1", "1"},           {"", ""},
    };
    for (const auto& [sdl, ours] : cases)
        EXPECT_EQ(KeyNameFromSdl(sdl), ours) << sdl;
}

TEST(DrawableScale, MapsWindowPointsToDrawablePixels) {
    const PixelScale retina = DrawableScale(450, 800, 900, 1600);
    EXPECT_FLOAT_EQ(retina.x, 2.0f);
    EXPECT_FLOAT_EQ(retina.y, 2.0f);
    // A width of zero cannot serve as a divisor, so the scale falls back to 1.
    const PixelScale none = DrawableScale(0, 800, 900, 1600);  // minimised: no scaling
    EXPECT_FLOAT_EQ(none.x, 1.0f);
}

}  // namespace
}  // namespace eng
