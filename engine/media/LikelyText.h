#pragma once

#include <vector>

#include "engine/media/DrawList.h"

namespace eng {

// Text lines of the screen most likely to open next (one command a line, at the size it will
// be drawn), which a renderer rasterises in frames that have time to spare and never in a
// frame past its budget, so that the screen's first frame finds them ready. They change no
// pixel. Replaced by each call; empty: none. Main thread only.
void SetLikelyText(std::vector<DrawCommand> lines);
const std::vector<DrawCommand>& LikelyText();

}  // namespace eng
