#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>

#include "game/app/CommandLine.h"
#include "game/bot/AutoPlayer.h"

namespace game {

// The bot's plan from the command line; without --seed the base seed is drawn at random (and
// reported, so the runs can be played again), low enough that the last run's seed still fits.
BotPlan PlanFromOptions(const LaunchOptions& options);

// Prints the summary table and the totals, writes the report when one was asked for and gives
// the exit status: 1 after a fault or when the report could not be written. A plan the tables
// cannot serve prints only what is wrong with it and gives 2. The faults themselves reached
// stderr through the log as they happened and are not repeated.
int FinishAutoplay(const AutoPlayer& bot, const LaunchOptions& options, std::ostream& out,
                   std::ostream& err);

// Removes the folders named "tencards-bot-*" directly in `parent` that were last changed more
// than `age` ago: what runs that were killed before they could clean up left behind. Gives how
// many went.
int RemoveStaleThrowawayFolders(const std::filesystem::path& parent, std::chrono::hours age);

// A fresh folder "tencards-bot-*" under the system's temporary folder, removed with everything in
// it when this goes. Making one first removes such folders older than a day.
class ThrowawayFolder {
  public:
    ThrowawayFolder();
    // Inside `parent` instead of the temporary folder.
    explicit ThrowawayFolder(const std::filesystem::path& parent);
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// While it lives, SIGINT and SIGTERM only note the signal, so the bot's main loop can stop, report
// the runs it finished and remove its throwaway folder. A second signal acts as usual (it ends
// a game that no longer steps).
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal caught, or 0.
    static int Caught();

  private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

}  // namespace game
