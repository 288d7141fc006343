/*
 * Scales every sample of a frame by one shared gain, which keeps the balance between channels. The
 * gain carries over from one Process call to the next, so a recovery can span buffers.
 */
#include "engine/media/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

PeakLimiter::PeakLimiter(int channels, int sampleRate, float ceiling, float releaseSeconds)
    : channels_(static_cast<std::size_t>(std::max(1, channels))),
      ceiling_(ceiling),
      // The share of the distance to full gain won back per frame.
      release_(1.0f - std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) *
                                        static_cast<float>(std::max(1, sampleRate))))) {}

void PeakLimiter::Process(std::span<float> samples) {
    for (std::size_t at = 0; at + channels_ <= samples.size(); at += channels_) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels_; ++c)
            peak = std::max(peak, std::fabs(samples[at + c]));
        // With a ceiling of 0.89, a peak of 1.78 needs a gain of 0.5.
        const float needed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        gain_ = needed < gain_ ? needed : gain_ + (needed - gain_) * release_;
        // Keeps rounding in the release step from lifting the gain above what this frame allows.
        gain_ = std::min(gain_, needed);
        for (std::size_t c = 0; c < channels_; ++c)
            samples[at + c] *= gain_;
    }
}

}  // namespace eng
