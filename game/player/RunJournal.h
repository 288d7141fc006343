#pragma once

#include <cstdint>

#include "game/player/RunHistory.h"

namespace game {

// The facts of the run being played, gathered as it goes and booked in the history when it
// ends. The battle tells it when a run starts, each card the hero acts on, a death at the end
// of a turn, and the end.
class RunJournal {
  public:
    static RunJournal& Current();

    // The next run that begins is the daily run of `day` (yyyymmdd): its scored try when
    // `scored`, else a try that is not scored. Day 0: an ordinary run. The plan is used once.
    void PlanDaily(std::int32_t day, bool scored);
    // A revive continues the run that ended before it, so both endings are one run.
    void Begin(std::int32_t stage, bool revive);
    void Turn(std::int32_t cardId);
    void DiedAtTurnEnd();
    // Books the run; false when it could not be written (the log says why).
    bool Finish(std::int32_t score, bool gaveUp);

    bool Active() const { return active_; }
    // Whether Finish writes the run into the history (the rules-only bot plays no player's runs).
    void SetBooking(bool on) { booking_ = on; }
    const PlayedRun& Run() const { return run_; }
    // The day whose daily seed the run plays without being scored, 0 when none.
    std::int32_t PracticeDay() const { return practiceDay_; }
    // The daily plan the next run will begin under.
    std::int32_t PlannedDay() const { return plannedDay_; }
    bool PlannedScored() const { return plannedScored_; }
    // Takes up an interrupted run's entry before its revive begins again.
    void Restore(const PlayedRun& run, std::int32_t practiceDay);

  private:
    PlayedRun run_;
    bool active_ = false;
    bool booking_ = true;
    bool diedAtTurnEnd_ = false;
    std::int32_t lastCard_ = 0;
    std::int64_t lastId_ = 0;
    std::int32_t plannedDay_ = 0;
    bool plannedScored_ = false;
    std::int32_t practiceDay_ = 0;
};

}  // namespace game
