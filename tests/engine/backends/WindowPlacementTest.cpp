/*
 * Checks how a stored window placement is fitted to the displays present now. The parameterised
 * cases run against two fixed displays, and a separate test covers having none. A size is kept
 * between a least size and what a display can hold, while a position survives when enough of the
 * window would still show. A lost position comes back as empty optionals, which stand for
 * centring.
 */
#include "engine/backends/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace eng {
namespace {

struct PlacementCase {
    const char* what;
    WindowPlacement stored;
    int width, height;
    // Empty when the stored position is given up; an optional without a value equals only another
    // empty one, so the comparison also catches a position that should have been dropped.
    std::optional<int> x, y;
};

class FitPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Two displays side by side: 1920 x 1080 at the origin and 1280 x 1024 to its right.
const std::vector<DisplayArea> kDisplays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST_P(FitPlacementTest, KeepsWhatStillFitsAndCentresWhatIsLost) {
    const PlacementCase c = GetParam();
    const FittedPlacement fitted = FitPlacement(c.stored, kDisplays);
    EXPECT_EQ(fitted.width, c.width) << c.what;
    EXPECT_EQ(fitted.height, c.height) << c.what;
    EXPECT_EQ(fitted.x, c.x) << c.what;
    EXPECT_EQ(fitted.y, c.y) << c.what;
    // The flag passes through unchanged, whatever happens to the size and position.
    EXPECT_EQ(fitted.fullscreen, c.stored.fullscreen) << c.what;
}

// Touching a display is not enough to keep a position: a window at x = -440 with width 450 still
// shows 10 columns, yet it is centred. A size that is corrected does not cost the position, so the
// 20 x 10 window grows to 180 x 320 and stays at (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, FitPlacementTest,
    ::testing::Values(
        PlacementCase{"as it was", {100, 50, 450, 800, false}, 450, 800, 100, 50},
        PlacementCase{"on the second display", {2000, 10, 450, 800, true}, 450, 800, 2000, 10},
        PlacementCase{"on a display unplugged since",
                      {4000, 100, 450, 800, false},
                      450,
                      800,
                      std::nullopt,
                      std::nullopt},
        PlacementCase{"above the desktop",
                      {100, -500, 450, 800, false},
                      450,
                      800,
                      std::nullopt,
                      std::nullopt},
        PlacementCase{"only its right edge showing",
                      {-440, 100, 450, 800, false},
                      450,
                      800,
                      std::nullopt,
                      std::nullopt},
        PlacementCase{"too small", {100, 50, 20, 10, false}, 180, 320, 100, 50},
        PlacementCase{"larger than any display", {0, 0, 5000, 3000, false}, 1920, 1080, 0, 0}));

TEST(FitPlacement, WithoutDisplaysTheSizeIsKeptWithinTheLeastAndCentred) {
    const FittedPlacement fitted = FitPlacement({10, 10, 100, 100, false}, {});
    EXPECT_EQ(fitted.width, 180);
    EXPECT_EQ(fitted.height, 320);
    EXPECT_FALSE(fitted.x.has_value());
}

}  // namespace
}  // namespace eng
