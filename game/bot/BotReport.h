#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/bot/RunRecord.h"

namespace game {

// One row of the summary: the runs of one stage with one hero.
struct StageHeroSummary {
    int stage = 0;
    int hero = 0;
    int runs = 0;
    // Nearest-rank percentiles of the scores.
    int medianScore = 0;
    int p90Score = 0;
    double meanTurns = 0.0;
};

// What the whole autoplay saw besides the runs.
struct ReportContext {
    std::uint32_t baseSeed = 0;
    int turnCap = 0;
    // Faults outside any run (a stage missing from the tables, a menu that never came).
    std::vector<std::string> faults;
    // The first error lines the log received while the bot played, beyond the game's expected
    // ones (at most 50 are kept).
    std::vector<std::string> logErrors;
    // All of them, also those past the kept ones.
    std::size_t logErrorCount = 0;
};

// The nearest-rank percentile (0 < percent <= 100) of `values`; 0 when empty.
int NearestRankPercentile(std::vector<int> values, int percent);

// One row per stage and hero, ordered by stage then hero.
std::vector<StageHeroSummary> Summarise(const std::vector<RunRecord>& runs);
// One row per stage over all its heroes (hero 0), ordered by stage.
std::vector<StageHeroSummary> SummariseStages(const std::vector<RunRecord>& runs);
// The summary as an aligned text table with a header line: a row per stage and hero, then,
// when more than one hero played, a row per stage over all heroes.
std::string SummaryTable(const std::vector<RunRecord>& runs);

// The report: the context, every run and the totals.
nlohmann::json ReportJson(const std::vector<RunRecord>& runs, const ReportContext& context);
// Writes the report; false with `error` naming the file.
bool WriteReport(const std::filesystem::path& file, const nlohmann::json& report,
                 std::string& error);

}  // namespace game
