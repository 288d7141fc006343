#pragma once

#include <string>

#include "engine/backends/sdl/SdlHandles.h"

namespace eng {

class Fonts;

// One line of text rasterised in white: the fill and, when asked, the outline, both on
// canvases of the same size. The line box (what Measure reports) starts at (left, lineTop).
struct TextRaster {
    sdl::SurfacePtr fill;
    sdl::SurfacePtr outline;
    int left = 0;
    int lineTop = 0;
};

struct TextRasterRequest {
    std::string utf8;
    int pixelSize = 24;
    bool bold = false;
    bool underline = false;
    // 0 = no outline.
    int outlinePixels = 0;
};

// Null surfaces when the text draws nothing (empty or only spaces).
TextRaster RasterizeText(Fonts& fonts, const TextRasterRequest& request);

}  // namespace eng
