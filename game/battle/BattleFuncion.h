#pragma once

#include <cstdint>

namespace game {

class MersenneTwister;

// The battle's one random source. Until the first SetRandomSeed it draws from a generator
// seeded by the clock.
class BattleFuncion {
  public:
    // Starts a fresh generator from `seed`.
    static void SetRandomSeed(std::int32_t seed);
    // The seed of the last SetRandomSeed, 0 before the first.
    static std::uint32_t LastSeed();
    // Puts the source of a run that ended aside, as it stands: the start menu shown under the
    // end screen seeds the next run, and a revive goes on with this run's own draws.
    static void KeepEndedRun();
    // Goes on with the source KeepEndedRun put aside; nothing when none was.
    static void ResumeEndedRun();
    // Draws made since the last SetRandomSeed.
    static std::uint64_t Draws();
    // The generator as it stood after `draws` draws from `seed`, to pick up a run where it was.
    static void SetRandomState(std::int32_t seed, std::uint64_t draws);
    // A whole number from min to max, both included, in either order; min == max gives it
    // without drawing. Exactly one draw otherwise.
    static std::int32_t GetRandom(std::int32_t min, std::int32_t max);
    // 0 to 100, both included.
    static std::int32_t GetRandomPCT();
    // The generator as it stands: what the next draws will be.
    static const MersenneTwister& Generator();
    // Goes on drawing from `generator` as it stands.
    static void SetGenerator(const MersenneTwister& generator);
};

}  // namespace game
