#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl/RendererChoice.h"

namespace eng {

// An answered probe names `expected`; any other outcome's reason contains it.
inline void ExpectProbeAnswer(const GlProbeAnswer& answer, GlProbeAnswer::Outcome outcome,
                              const std::string& expected) {
    ASSERT_EQ(answer.outcome, outcome) << answer.detail;
    if (outcome == GlProbeAnswer::Outcome::Answered)
        EXPECT_EQ(answer.renderer, expected);
    else
        EXPECT_NE(answer.detail.find(expected), std::string::npos) << answer.detail;
}

}  // namespace eng
