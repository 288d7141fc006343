#include <gtest/gtest.h>

#include "engine/media/FramePacer.h"

namespace eng {
namespace {

TEST(FramePacer, StepsByTheClockWithinLimits) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(10.0), 0.0);  // no previous frame
    EXPECT_NEAR(pacer.BeginFrame(10.02), 0.02, 1e-9);
    // A stall is cut to the longest frame; a clock going back counts as no time.
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(15.0), FramePacer::kMaxFrameSeconds);
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(14.0), 0.0);
}

TEST(FramePacer, FixedStepIgnoresTheClock) {
    FramePacer pacer(1.0 / 30);
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(0.0), 1.0 / 30);
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(100.0), 1.0 / 30);
}

TEST(FramePacer, WaitsOutTheRestOfTheFramePeriod) {
    FramePacer pacer;
    pacer.BeginFrame(1.0);
    EXPECT_NEAR(pacer.WaitBeforeNextFrame(1.01, 30), 1.0 / 30 - 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.WaitBeforeNextFrame(1.5, 30), 0.0);       // late: no wait
    EXPECT_NEAR(pacer.WaitBeforeNextFrame(1.0, 0), 1.0 / 60, 1e-9);  // no target: 60
}

}  // namespace
}  // namespace eng
