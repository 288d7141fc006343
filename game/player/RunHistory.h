#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How a run ended.
enum class RunEnding : std::int32_t {
    Unknown = 0,
    // Killed by the card the hero last acted on (`causeId` is its row).
    Card = 1,
    // Killed by an end-of-turn effect (poison, a flame, a fuse).
    TurnEnd = 2,
    GaveUp = 3,
};

struct RunSkill {
    std::int32_t id = 0;
    std::int32_t level = 0;
    bool operator==(const RunSkill&) const = default;
};

// One finished run as the history keeps it.
struct PlayedRun {
    // Unique per run; a revived run's second ending replaces its first under the same id.
    std::int64_t id = 0;
    // When the run ended, in seconds since 1970 (UTC).
    std::int64_t endedAt = 0;
    std::int32_t stage = 0;
    std::int32_t hero = 0;
    std::int32_t heroLevel = 0;
    std::vector<RunSkill> skills;
    std::uint32_t seed = 0;
    std::int32_t score = 0;
    std::int32_t turns = 0;
    // The player's gold after the run was booked.
    std::int32_t gold = 0;
    RunEnding ending = RunEnding::Unknown;
    std::int32_t causeId = 0;
    bool revived = false;
    // The day (yyyymmdd, UTC) whose scored daily try this run was; 0 for any other run.
    std::int32_t daily = 0;

    bool operator==(const PlayedRun&) const = default;
};

// The text layout of the history file: a version line, then one run a line, oldest first.
class RunHistoryFile {
  public:
    static constexpr std::int32_t kVersion = 1;
    // The oldest runs go first beyond this, so the file stays small.
    static constexpr std::size_t kMaxRuns = 500;

    static std::string Encode(const std::vector<PlayedRun>& runs);

    struct Decoded {
        std::optional<std::vector<PlayedRun>> runs;
        // What is wrong when there are no runs, with the line it was found on.
        std::string problem;
    };
    static Decoded Decode(std::string_view text);
};

// Best, median and count of a set of scores.
struct ScoreSummary {
    int count = 0;
    int best = 0;
    double median = 0;
};

ScoreSummary Summarise(std::vector<int> scores);
// Keyed by stage or by hero.
std::map<std::int32_t, ScoreSummary> SummariseByStage(const std::vector<PlayedRun>& runs);
std::map<std::int32_t, ScoreSummary> SummariseByHero(const std::vector<PlayedRun>& runs);
// "12" or "12.5".
std::string MedianText(double median);

// The history file in the data folder.
class RunHistory {
  public:
    static constexpr const char* kFileName = "history.dat";

    static std::string Path();

    struct Loaded {
        // Oldest first.
        std::vector<PlayedRun> runs;
        // Set when the file was damaged: what was wrong, and where it was kept.
        std::string problem;
        std::string keptAs;
    };
    // A missing file is an empty history; a damaged one is moved aside and the history starts
    // empty, so reading never fails.
    static Loaded Load();
    // Adds the run, or replaces the one with its id; false (logged) when it cannot be written.
    static bool Book(const PlayedRun& run);

    // The damage the last Load found, once: what was wrong and where the file was kept.
    struct Damage {
        std::string problem;
        std::string keptAs;
    };
    static std::optional<Damage> TakeDamageNotice();
};

// The history as text, newest first: one line a run, or JSON.
std::string HistoryText(const std::vector<PlayedRun>& runs);
std::string HistoryJson(const std::vector<PlayedRun>& runs);

// "2026-12-26 09:30" in UTC.
std::string RunDateText(std::int64_t endedAt);

}  // namespace game
