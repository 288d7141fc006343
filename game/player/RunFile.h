#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One thing the player did that the rules acted on, in the order it happened.
struct RunInput {
    enum class Kind : std::int32_t { Tap = 1, Sell = 2, CardSkill = 3, Blast = 4, Spare = 5 };
    Kind kind = Kind::Tap;
    // The tapped or pressed position, the card skill's id or the spare's index.
    std::int32_t value = 0;
    // The row of the card acted on (taps), for noticing a replay that went another way.
    std::int32_t check = 0;
    // Phase changes since the input before it, and whether it came in the choice phase.
    std::int32_t steps = 0;
    bool inChoice = true;
    // Game time since the input before it (or the run's start), in microseconds.
    std::int64_t micros = 0;
    bool operator==(const RunInput&) const = default;
};

// A run being played, as far as its last completed turn: what started it and every input since.
struct InterruptedRun {
    std::int32_t stage = 0;
    bool revive = false;
    // The random source at the start: its seed and the draws made since.
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    // A revive starts with the gold and card skills the run had.
    std::int32_t gold = 0;
    std::vector<std::int32_t> heldSkills;
    // What the deal goes on from: the cards dealt so far, the count towards the next card
    // skill, and the ability of the hero of the run before it in the session.
    std::int32_t cardsDealt = 0;
    std::int32_t cardSkillCount = 0;
    std::int32_t priorHeroSkill = 0;
    // The daily plan the run began under, and the day it practises.
    std::int32_t plannedDay = 0;
    bool plannedScored = false;
    // The save file's bytes when the run started.
    std::vector<std::uint8_t> save;
    // The history's entry so far (a revive continues it), as the history file writes it.
    std::string history;
    std::vector<RunInput> inputs;
    // Where the run stood at its last completed turn.
    std::int32_t turnGold = 0;
    std::int32_t turns = 0;
    bool operator==(const InterruptedRun&) const = default;
};

// The run file "run.dat" in the data folder: a version line, one field a line, then the inputs.
class RunFile {
  public:
    static constexpr const char* kFileName = "run.dat";
    static constexpr std::int32_t kVersion = 1;

    static std::string Encode(const InterruptedRun& run);
    // False with `problem` (naming the line) for anything the game does not write.
    static bool Decode(std::string_view text, InterruptedRun& out, std::string& problem);

    static std::string Path();
    // The run left by an interrupted session, or nothing. A damaged file is moved aside (the
    // notice is kept for TakeDamageNotice) and counts as none.
    static std::optional<InterruptedRun> Load();
    // Replaces the file atomically and synced; false (logged) when it cannot be written.
    static bool Write(const InterruptedRun& run);
    static void Remove();

    // Where the damaged file the last Load found was kept, once.
    static std::optional<std::string> TakeDamageNotice();
};

}  // namespace game
