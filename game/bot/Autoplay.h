#pragma once

#include <filesystem>
#include <ostream>

#include "game/app/CommandLine.h"
#include "game/bot/AutoPlayer.h"

namespace game {

// The bot's plan from the command line; without --seed the base seed is drawn at random (and
// reported, so the runs can be played again).
BotPlan PlanFromOptions(const LaunchOptions& options);

// Prints the summary table and the totals, writes the report when one was asked for and gives
// the exit status: 1 after a fault or when the report could not be written.
int FinishAutoplay(const AutoPlayer& bot, const LaunchOptions& options, std::ostream& out,
                   std::ostream& err);

// A fresh folder under the system's temporary folder, removed with everything in it when this
// goes.
class ThrowawayFolder {
  public:
    ThrowawayFolder();
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace game
