#pragma once

namespace eng {

// Decides the frame time to step with and how long to wait before the next frame, from a
// clock in seconds. A target rate of 0 or less means 60 frames per second.
class FramePacer {
  public:
    // Longest frame time handed to the game, so a stall (a debugger, a dragged window) does
    // not make everything jump.
    static constexpr double kMaxFrameSeconds = 0.25;

    // `fixedSeconds` > 0 steps every frame by that amount whatever the clock says.
    explicit FramePacer(double fixedSeconds = 0.0) : fixed_(fixedSeconds) {}

    // Called at the start of a frame: the frame time to step with.
    double BeginFrame(double now);
    // Seconds to wait after the frame's work so frames start at most `targetRate` a second.
    double WaitBeforeNextFrame(double now, int targetRate) const;

  private:
    double fixed_;
    double frameStart_ = 0.0;
    double lastStart_ = -1.0;
};

}  // namespace eng
