#pragma once

#include <cstddef>
#include <span>

namespace eng {

// Keeps a mix of interleaved float frames under a ceiling, so that sounds that overlap never
// clip: the gain drops at once to what the loudest sample of a frame needs and recovers
// smoothly. Below the ceiling the samples pass unchanged.
class PeakLimiter {
  public:
    // `ceiling` in full scale (1.0 is 0 dBFS); `releaseSeconds` to win back most of the gain.
    PeakLimiter(int channels, int sampleRate, float ceiling = 0.89f, float releaseSeconds = 0.15f);

    void Process(std::span<float> interleaved);
    float Gain() const { return gain_; }
    float Ceiling() const { return ceiling_; }

  private:
    std::size_t channels_;
    float ceiling_;
    float release_;
    float gain_ = 1.0f;
};

}  // namespace eng
