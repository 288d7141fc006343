#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "game/player/RunFile.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_resume {

// The shipped tables and a player owning every hero; runs played by random inputs at random
// frame lengths, and a fresh session that picks an interrupted run up.
class ResumeFixture : public testing_battle::BattleFixture {
  protected:
    void SetUp() override;

    // Everything that makes the board: cards, hero, gold, held skills, spares, skill charges,
    // and the player's gold.
    std::string Board();

    // Starts a run of the next hero and stage with `seed`.
    void StartRunOf(std::uint32_t seed);
    // One frame of `seconds`, then maybe an input (mostly once the rules wait for the player,
    // now and then while they act), with a focus-loss save now and then. `turnKept` hears the
    // board each time a turn completes and its delays ran out, with the number of inputs the
    // run file then holds. Deaths are revived once, or a new run starts.
    void PlayFrame(std::mt19937& rng,
                   const std::function<void(std::size_t, const std::string&)>& turnKept);
    // What a new session finds: the singletons gone, the save read from disk.
    void NewSession();
    // Resumes `run` in a new session, plays it to where it stood and lets its delays run out.
    void Resume(const game::InterruptedRun& run);

    int run_ = 0;
    bool revived_ = false;
    bool wasSettled_ = false;
};

}  // namespace testing_resume
