#pragma once

#include <string>

#include "game/battle/BattleEnums.h"
#include "game/player/RunFile.h"

namespace eng {
class Node;
}

namespace game {

class BattleLogic;

// Keeps the run being played in the run file at each completed turn (the rules back in the
// choice phase after an input), and plays an interrupted run forward again from that file:
// the same start, seed and inputs, with the rules' delays run at once.
class RunResume {
  public:
    // Frames of the playback, in game seconds.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Forgets the run kept in memory, as a new session starts with nothing.
    static void Forget();
    // Whether runs are kept at all (the rules-only bot plays no player's runs).
    static void SetKeeping(bool on);

    // What the rules tell: a run begins (before its deal), the phase changes, an input was
    // acted on, the run was booked, and a frame of the battle screen.
    static void Started(BattleLogic& logic);
    static void PhaseChanged(const BattleLogic& logic, EBattleState state);
    static void Input(const BattleLogic& logic, RunInput::Kind kind, int value, int check = 0);
    static void Booked();
    static void Frame(BattleLogic& logic);

    // The next run begun starts as `run` did; on its screen's first frame it is played up to
    // its last completed turn.
    static void ResumeNext(InterruptedRun run);
    // Plays `run` on `logic` with no screen (outside a pass of the timer service) up to where it
    // stood and books it as given up, then saves. Empty when it went as recorded, else what went
    // wrong (it is booked where it got to).
    static std::string GiveUp(BattleLogic& logic, const InterruptedRun& run);
};

}  // namespace game
