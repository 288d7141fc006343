#pragma once

#include <cstdint>

namespace eng {

// The engine's random source (the game uses it only to draw seeds). Seeded from the system
// at start; InitState makes it repeatable.
class Random {
  public:
    // A whole number in [min, max); `min` when max <= min.
    static int Range(int min, int max);
    // A float in [min, max].
    static float Range(float min, float max);
    static void InitState(std::uint32_t seed);
};

}  // namespace eng
