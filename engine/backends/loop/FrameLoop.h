#pragma once

#include <functional>

namespace eng {

// Runs `frame` until it returns false, then `finish`, whose result is the exit code.
// Natively this blocks and returns that code. In a browser the page must get control back
// between frames: the browser calls `frame` once per display refresh, this returns 0 at once,
// and the process ends with `finish`'s code when the frames stop.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

// True when RunFrameLoop returns before the frames have run (a browser).
bool FrameLoopReturnsEarly();

}  // namespace eng
