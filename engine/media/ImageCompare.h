#pragma once

#include "engine/media/Image.h"

namespace eng {

// How two pictures of a screen differ, for golden-picture tests.
struct ImageDifference {
    bool sameSize = true;
    // Pixels where some channel differs by more than the tolerance.
    long differingPixels = 0;
    int largestChannelDifference = 0;
    // Where they differ: the new picture greyed, differing pixels in red (empty for other sizes).
    Image picture;
};

// `tolerance`: a channel may differ by this much (antialiasing, rounding) and count as equal.
ImageDifference CompareImages(const Image& expected, const Image& actual, int tolerance);

}  // namespace eng
