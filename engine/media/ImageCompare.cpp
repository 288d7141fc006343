/*
 * Compares two pictures pixel by pixel, counting the differences and painting a picture of where
 * they are.
 */
#include "engine/media/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

ImageDifference CompareImages(const Image& expected, const Image& actual, int tolerance) {
    ImageDifference out;
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        // The counts stay 0 here, so a caller must look at `sameSize` before trusting them.
        out.sameSize = false;
        return out;
    }
    out.picture = Image(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const Rgba8 a = expected.At(x, y);
            const Rgba8 b = actual.At(x, y);
            const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g),
                                        std::abs(a.b - b.b), std::abs(a.a - b.a)});
            // Recorded before the tolerance test, so it can be above 0 with no differing pixels.
            out.largestChannelDifference = std::max(out.largestChannelDifference, worst);
            if (worst > tolerance) {
                ++out.differingPixels;
                out.picture.Set(x, y, {255, 0, 0, 255});
            } else {
                // The sum is at most 765, so the grey runs from 40 to 167: it fits a byte and
                // stays dim beside the red.
                const auto grey = static_cast<std::uint8_t>((b.r + b.g + b.b) / 6 + 40);
                out.picture.Set(x, y, {grey, grey, grey, 255});
            }
        }
    }
    return out;
}

}  // namespace eng
