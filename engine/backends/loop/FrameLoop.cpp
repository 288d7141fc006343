/*
 * Drives the frames in one of two ways chosen at build time: a blocking loop natively, or a
 * callback under Emscripten that keeps both functions in a heap object.
 */
#include "engine/backends/loop/FrameLoop.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    const std::unique_ptr<BrowserLoop> done(loop);
    const int code = done->finish ? done->finish() : 0;
    emscripten_force_exit(code);
}

}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    // Owned by the loop until its last frame: nothing on this stack survives the return.
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // A rate of 0 follows the browser's own refresh, and the last 0 makes the call return instead
    // of simulating an endless loop.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 0);
    return 0;
}

bool FrameLoopReturnsEarly() {
    return true;
}

#else

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish ? finish() : 0;
}

bool FrameLoopReturnsEarly() {
    return false;
}

#endif

}  // namespace eng
