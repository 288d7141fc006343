/*
 * Produces a repeatable stream of 32-bit numbers from a seed. init fills the word array, rand()
 * tempers one word per call and has Twist rebuild the array when the index reaches its end, and
 * the ranged overloads each take one draw from it.
 */
#include "game/battle/MersenneTwister.h"

#include <chrono>

namespace game {
namespace {

std::uint32_t ClockSeed() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<Ticks>(now).count());
}

}  // namespace

MersenneTwister::MersenneTwister() : MersenneTwister(ClockSeed()) {}

MersenneTwister::MersenneTwister(std::uint32_t seed) {
    init(seed);
}

void MersenneTwister::init(std::uint32_t seed) {
    m_index = 0;
    m_MT[0] = seed;
    for (std::uint32_t i = 1; i < MAX_SEED_NUM; ++i) {
        const std::uint32_t prev = m_MT[i - 1];
        m_MT[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
    }
}

void MersenneTwister::Twist() {
    for (int i = 0; i < MAX_SEED_NUM; ++i) {
        const std::uint32_t y =
            (m_MT[i] & 0x80000000u) | (m_MT[(i + 1) % MAX_SEED_NUM] & 0x7fffffffu);
        std::uint32_t next = m_MT[(i + 397) % MAX_SEED_NUM] ^ (y >> 1);
        if (y & 1u)
            next ^= 0x9908B0DFu;
        // Written in place, so later steps read new words: at i = 227, (227 + 397) % 624 is 0,
        // already replaced.
        m_MT[i] = next;
    }
    m_index = 0;
}

std::uint32_t MersenneTwister::rand() {
    if (m_index >= MAX_SEED_NUM)
        Twist();
    std::uint32_t y = m_MT[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

std::uint32_t MersenneTwister::rand(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t lo = a < b ? a : b;
    const std::uint32_t hi = a < b ? b : a;
    // Wide, so the full 32-bit range (a span of 2^32) does not wrap to a modulus of 0.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - lo + 1;
    // Arguments 10 and 5 give lo 5 and span 6, so results run from 5 to 10.
    return lo + static_cast<std::uint32_t>(rand() % span);
}

std::uint32_t MersenneTwister::rand(std::uint32_t max) {
    // Drawn before max is tested, so a max of 0 still advances the sequence.
    const std::uint32_t value = rand();
    return max == 0 ? 0 : value % max;
}

}  // namespace game
