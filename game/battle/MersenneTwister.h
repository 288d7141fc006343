#pragma once

#include <array>
#include <cstdint>

namespace game {

// The battle's own MT19937 generator. Unlike the textbook form, seeding leaves the index at 0,
// so the first 624 results are the tempered seeded words and the first twist comes with the
// 625th result.
class MersenneTwister {
  public:
    static constexpr int MAX_SEED_NUM = 624;

    // Seeded with the low 32 bits of the current UTC time in 100-nanosecond ticks.
    MersenneTwister();
    explicit MersenneTwister(std::uint32_t seed);

    void init(std::uint32_t seed);
    std::uint32_t rand();
    // From the smaller to the larger argument, both included; one draw, even for a == b.
    std::uint32_t rand(std::uint32_t a, std::uint32_t b);
    // rand() mod max; a max of 0 gives 0 instead of dividing by zero.
    std::uint32_t rand(std::uint32_t max);

    bool operator==(const MersenneTwister&) const = default;

  private:
    void Twist();

    std::array<std::uint32_t, MAX_SEED_NUM> m_MT{};
    int m_index = 0;
};

}  // namespace game
