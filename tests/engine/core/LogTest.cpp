/*
 * Checks that a LogCapture records the text and level of what is logged while it lives, and that
 * nested captures both hear a message.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Log, CaptureSeesExactTextsAndLevels) {
    eng::LogCapture capture;
    eng::Log::Message("hello");
    eng::Log::Warning("careful");
    eng::Log::Error("broken");
    eng::Log::Exception(std::runtime_error("boom"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Message, "hello"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "careful"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "broken"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Exception, "boom"));
    // Text and level must match in the same entry.
    EXPECT_FALSE(capture.Contains(eng::LogLevel::Error, "hello"));
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1);
}

TEST(Log, CaptureEndsWithItsScope) {
    auto outer = std::make_unique<eng::LogCapture>();
    {
        eng::LogCapture inner;
        eng::Log::Message("both");
        EXPECT_EQ(inner.Count(eng::LogLevel::Message), 1);
    }
    // The inner capture is gone, and its end must not detach the outer one, which counts both
    // messages.
    eng::Log::Message("outer only");
    EXPECT_EQ(outer->Count(eng::LogLevel::Message), 2);
}
