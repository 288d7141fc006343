/*
 * Keeps the battle's random stream in process-wide state: the generator, the seed it started from
 * and a count of draws. The bounded draws go through Drawing(), which counts before handing out
 * the generator, so seed and count together can rebuild the stream by replay. A copy of all three
 * can be put aside and brought back once.
 */
#include "game/battle/BattleFuncion.h"

#include <algorithm>
#include <optional>

#include "game/battle/MersenneTwister.h"

namespace game {
namespace {

MersenneTwister& TheGenerator() {
    static MersenneTwister generator;
    return generator;
}

std::uint32_t& StartSeed() {
    static std::uint32_t seed = 0;
    return seed;
}

std::uint64_t& DrawCount() {
    static std::uint64_t draws = 0;
    return draws;
}

MersenneTwister& Drawing() {
    ++DrawCount();
    return TheGenerator();
}

struct KeptSource {
    MersenneTwister generator;
    std::uint32_t startSeed;
    std::uint64_t draws;
};

std::optional<KeptSource>& Kept() {
    static std::optional<KeptSource> kept;
    return kept;
}

}  // namespace

void BattleFuncion::SetRandomSeed(std::int32_t seed) {
    StartSeed() = static_cast<std::uint32_t>(seed);
    TheGenerator() = MersenneTwister(static_cast<std::uint32_t>(seed));
    DrawCount() = 0;
}

std::uint64_t BattleFuncion::Draws() {
    return DrawCount();
}

void BattleFuncion::SetRandomState(std::int32_t seed, std::uint64_t draws) {
    SetRandomSeed(seed);
    // Steps the generator directly so the replay is not counted; this relies on one counted draw
    // advancing it by one rand().
    for (std::uint64_t i = 0; i < draws; ++i)
        TheGenerator().rand();
    DrawCount() = draws;
}

const MersenneTwister& BattleFuncion::Generator() {
    return TheGenerator();
}

void BattleFuncion::SetGenerator(const MersenneTwister& generator) {
    // Only the generator changes; seed and count keep their values.
    TheGenerator() = generator;
}

std::uint32_t BattleFuncion::LastSeed() {
    return StartSeed();
}

void BattleFuncion::KeepEndedRun() {
    Kept() = KeptSource{TheGenerator(), StartSeed(), DrawCount()};
}

void BattleFuncion::ResumeEndedRun() {
    if (!Kept())
        return;
    TheGenerator() = Kept()->generator;
    StartSeed() = Kept()->startSeed;
    DrawCount() = Kept()->draws;
    // Emptied after use, so a second resume leaves the current stream alone.
    Kept().reset();
}

std::int32_t BattleFuncion::GetRandom(std::int32_t min, std::int32_t max) {
    if (min == max)
        return max;
    const std::int32_t lo = std::min(min, max);
    const std::int32_t hi = std::max(min, max);
    if (lo >= 0) {
        return static_cast<std::int32_t>(
            Drawing().rand(static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi)));
    }
    // Offset from lo, so a range crossing 0 (or spanning all of int32) stays in bounds.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // For -3 to 5, span is 8 and a draw of 0 to 8 gives -3 to 5; the 64-bit sum cannot overflow.
    const std::int64_t value = static_cast<std::int64_t>(lo) + Drawing().rand(0u, span);
    return static_cast<std::int32_t>(value);
}

std::int32_t BattleFuncion::GetRandomPCT() {
    return static_cast<std::int32_t>(Drawing().rand(0u, 100u));
}

}  // namespace game
