#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// Unbiased draw in [0, span) by rejection, independent of the standard library's
// distributions so a seed gives the same draws everywhere.
std::uint32_t Below(std::uint32_t span) {
    const std::uint32_t limit = static_cast<std::uint32_t>(0xFFFFFFFFull - (0x100000000ull % span));
    std::uint32_t draw;
    do {
        draw = static_cast<std::uint32_t>(Engine()());
    } while (draw > limit);
    return draw % span;
}

}  // namespace

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    const double unit = static_cast<double>(Engine()()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

}  // namespace eng
