/*
 * Turns clock readings into step times and waits.
 */
#include "engine/media/FramePacer.h"

#include <algorithm>

namespace eng {

double FramePacer::BeginFrame(double now) {
    // A negative `lastStart_` marks the first frame, which steps by 0.
    const double elapsed = lastStart_ < 0.0 ? 0.0 : now - lastStart_;
    lastStart_ = now;
    frameStart_ = now;
    if (fixed_ > 0.0)
        return fixed_;
    return std::clamp(elapsed, 0.0, kMaxFrameSeconds);
}

double FramePacer::WaitBeforeNextFrame(double now, int targetRate) const {
    const double period = 1.0 / (targetRate > 0 ? targetRate : 60);
    // A frame begun at 10.0 and done at 10.006 waits 0.014 at 50 a second; a late one waits 0.
    return std::max(0.0, frameStart_ + period - now);
}

}  // namespace eng
