/*
 * Feeds generated stereo sound through PeakLimiter and checks that loud input stays below the
 * ceiling, quiet input comes out untouched and the gain recovers afterwards. The limiter works on
 * the buffer in place and keeps its gain between calls, so the order of the Process calls matters
 * in the second test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/media/PeakLimiter.h"

namespace eng {
namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine at `amplitude`, the right channel at half of it.
std::vector<float> Sine(float amplitude, double seconds, double hz = 440.0) {
    std::vector<float> out;
    // This counts frames; the vector gets two samples for each of them, left before right.
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate));
        out.push_back(v);
        out.push_back(v / 2);
    }
    return out;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(PeakLimiter, LoudMixesStayUnderTheCeilingAndQuietOnesPassUnchanged) {
    struct Case {
        std::string name;
        std::vector<float> input;
        bool unchanged;
    };
    std::vector<float> spikes = Sine(0.3f, 0.2);
    // The step is odd, so the spikes fall on even and odd indexes in turn: -3.5 on the left at
    // 100, then 3.5 on the right at 1097. Both channels and both signs are covered.
    for (std::size_t i = 100; i < spikes.size(); i += 997)
        spikes[i] = (i % 2 ? 3.5f : -3.5f);
    const std::vector<Case> cases = {
        {"a quiet sine", Sine(0.5f, 0.2), true},
        {"just under the ceiling", Sine(0.88f, 0.2), true},
        {"four sounds at full scale together", Sine(4.0f, 0.2), false},
        {"single samples far over", spikes, false},
        {"a low rumble over", Sine(1.6f, 0.3, 40.0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakLimiter limiter(2, kRate);
        std::vector<float> out = c.input;
        limiter.Process(out);
        // The small margin allows for float rounding at the ceiling.
        EXPECT_LE(Peak(out), limiter.Ceiling() + 1e-6f);
        if (c.unchanged)
            EXPECT_EQ(out, c.input);
        else
            EXPECT_LT(limiter.Gain(), 1.0f);
    }
}

TEST(PeakLimiter, GainComesBackAfterALoudMomentAndCarriesAcrossBuffers) {
    PeakLimiter limiter(2, kRate);
    std::vector<float> loud = Sine(2.0f, 0.05);
    limiter.Process(loud);
    const float during = limiter.Gain();
    // A sine peaking at 2.0 needs about half the ceiling as its gain to fit.
    EXPECT_NEAR(during, limiter.Ceiling() / 2.0f, 0.02f);
    // The next buffer starts where the last one left off, not at full gain.
    std::vector<float> quiet = Sine(0.2f, 0.01);
    limiter.Process(quiet);
    // Ten milliseconds of quiet are too short for a full recovery, so the gain still shows the
    // loud buffer. After a further second it is almost back at 1.
    EXPECT_LT(limiter.Gain(), 0.9f);
    std::vector<float> later = Sine(0.2f, 1.0);
    limiter.Process(later);
    EXPECT_GT(limiter.Gain(), 0.99f);
}

}  // namespace
}  // namespace eng
