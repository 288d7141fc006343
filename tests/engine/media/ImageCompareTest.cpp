/*
 * Compares a small grey picture with a copy that has one pixel changed, and pictures of different
 * sizes. The result is checked both as a count of differing pixels and as a picture that marks
 * them.
 */
#include <gtest/gtest.h>

#include "engine/media/ImageCompare.h"

namespace eng {
namespace {

struct CompareCase {
    const char* name;
    Rgba8 changed;
    long differing;
};

class CompareImagesTest : public ::testing::TestWithParam<CompareCase> {};

// A 4 x 3 grey picture with one pixel changed to `changed`, tolerance 3.
TEST_P(CompareImagesTest, CountsPixelsBeyondTheTolerance) {
    const Image expected(4, 3, {100, 100, 100, 255});
    Image actual = expected;
    actual.Set(2, 1, GetParam().changed);
    const ImageDifference diff = CompareImages(expected, actual, 3);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differingPixels, GetParam().differing);
    ASSERT_EQ(diff.picture.Width(), 4);
    // The marked pixel is opaque red exactly when it was counted, so this one line checks both
    // outcomes.
    EXPECT_EQ(diff.picture.At(2, 1) == (Rgba8{255, 0, 0, 255}), GetParam().differing == 1);
}

// With a tolerance of 3, channels of 103 and 97 against 100 still pass and 104 does not; alpha is
// compared like the colours. The names become part of the test names, so they contain no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CompareImagesTest,
                         ::testing::Values(CompareCase{"Same", {100, 100, 100, 255}, 0},
                                           CompareCase{"WithinTolerance", {103, 97, 100, 255}, 0},
                                           CompareCase{"RedBeyond", {104, 100, 100, 255}, 1},
                                           CompareCase{"AlphaBeyond", {100, 100, 100, 0}, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CompareImagesSizeTest, OtherSizesDifferWithoutAPicture) {
    // Both pictures have 12 pixels, so comparing the pixel counts would not be enough to tell them
    // apart.
    const ImageDifference diff = CompareImages(Image(4, 3), Image(3, 4), 0);
    EXPECT_FALSE(diff.sameSize);
    EXPECT_TRUE(diff.picture.Empty());
}

}  // namespace
}  // namespace eng
