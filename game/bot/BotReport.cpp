/*
 * Condenses finished runs into a text table and a JSON report. Both rest on the same grouping,
 * once by stage and hero and once by stage alone, and on the same percentile rule, so their
 * figures agree. The JSON adds every run in full and totals over all of them. Nothing is kept
 * between calls, and only WriteReport touches the disk.
 */
#include "game/bot/BotReport.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <sstream>
#include <utility>

#include "engine/core/AtomicFile.h"

namespace game {

// Takes the values by copy because it sorts them; the caller's order stays as it was. The result
// is always one of the values, never a mean of two, and 0 when there are none.
int NearestRankPercentile(std::vector<int> values, int percent) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Adding 99 before dividing by 100 rounds up. For 5 values, 50 percent gives 349 / 100 = 3,
    // the third smallest, and 90 percent gives 549 / 100 = 5, the largest. For 10 values the
    // median is the fifth, the lower of the middle two.
    const std::size_t n = values.size();
    // The smallest value with at least `percent` of the values at or below it.
    std::size_t rank = (static_cast<std::size_t>(percent) * n + 99) / 100;
    // Zero percent gives rank 0, which would index before the first value; more than 100 would run
    // past the last.
    rank = std::clamp<std::size_t>(rank, 1, n);
    return values[rank - 1];
}

namespace {

// Without `byHero` all runs of a stage share the key hero 0, which PrintRow shows as "all". The
// map's order sorts the rows by stage, then hero.
std::vector<StageHeroSummary> Group(const std::vector<RunRecord>& runs, bool byHero) {
    // The groups point into `runs` rather than copy the records, so they must not outlive it.
    std::map<std::pair<int, int>, std::vector<const RunRecord*>> groups;
    for (const RunRecord& run : runs)
        groups[{run.stage, byHero ? run.hero : 0}].push_back(&run);
    std::vector<StageHeroSummary> rows;
    for (const auto& [key, group] : groups) {
        StageHeroSummary row;
        row.stage = key.first;
        row.hero = key.second;
        row.runs = static_cast<int>(group.size());
        std::vector<int> scores;
        long turns = 0;
        for (const RunRecord* run : group) {
            scores.push_back(run->score);
            turns += run->turns;
        }
        row.medianScore = NearestRankPercentile(scores, 50);
        row.p90Score = NearestRankPercentile(scores, 90);
        // A group exists only because a run was put in it, so its size is never 0 here.
        row.meanTurns = static_cast<double>(turns) / static_cast<double>(group.size());
        rows.push_back(row);
    }
    return rows;
}

// The widths 7, 6, 6, 9, 9 and 12 must match the heading in SummaryTable, or the columns drift
// apart.
void PrintRow(std::ostream& out, const StageHeroSummary& row) {
    out << std::left << std::setw(7) << row.stage << std::setw(6)
        << (row.hero ? std::to_string(row.hero) : std::string("all")) << std::right << std::setw(6)
        << row.runs << std::setw(9) << row.medianScore << std::setw(9) << row.p90Score
        << std::setw(12) << std::fixed << std::setprecision(1) << row.meanTurns << "\n";
}

}  // namespace

std::vector<StageHeroSummary> Summarise(const std::vector<RunRecord>& runs) {
    return Group(runs, true);
}

std::vector<StageHeroSummary> SummariseStages(const std::vector<RunRecord>& runs) {
    return Group(runs, false);
}

std::string SummaryTable(const std::vector<RunRecord>& runs) {
    std::ostringstream out;
    out << std::left << std::setw(7) << "stage" << std::setw(6) << "hero" << std::right
        << std::setw(6) << "runs" << std::setw(9) << "median" << std::setw(9) << "p90"
        << std::setw(12) << "mean turns"
        << "\n";
    const auto pairs = Summarise(runs);
    for (const StageHeroSummary& row : pairs)
        PrintRow(out, row);
    const auto stages = SummariseStages(runs);
    // There are more pairs than stages only if some stage was played by several heroes. Stage 1
    // with heroes 1 and 2 plus stage 2 with hero 1 makes 3 pairs and 2 stages, so 5 rows are
    // printed. With equal counts the stage rows would just repeat the figures above.
    if (pairs.size() > stages.size()) {
        for (const StageHeroSummary& row : stages)
            PrintRow(out, row);
    }
    return out.str();
}

namespace {

nlohmann::json CauseJson(const RunCause& cause) {
    nlohmann::json out = {{"kind", cause.kind}};
    if (cause.id != 0)
        out["id"] = cause.id;
    return out;
}

nlohmann::json RunJson(const RunRecord& run) {
    return {
        {"index", run.index},      {"stage", run.stage},
        {"hero", run.hero},        {"seed", run.seed},
        {"score", run.score},      {"turns", run.turns},
        {"revived", run.revived},  {"cause", CauseJson(run.cause)},
        {"cards", run.cardsTaken}, {"faults", run.faults},
    };
}

nlohmann::json TotalsJson(const std::vector<RunRecord>& runs, const ReportContext& context) {
    std::map<std::string, int> cards;
    std::map<std::string, int> causes;
    std::vector<int> scores;
    long turns = 0;
    // Starts from the faults that belong to no single run's record; the loop adds those of each
    // run.
    std::size_t faults = context.faults.size();
    for (const RunRecord& run : runs) {
        for (const auto& [kind, count] : run.cardsTaken)
            cards[kind] += count;
        ++causes[run.cause.Text()];
        scores.push_back(run.score);
        turns += run.turns;
        faults += run.faults.size();
    }
    // With no runs the sums are 0, and dividing by 1 gives means of 0 instead of 0 / 0, which JSON
    // cannot hold as a number.
    const double count = runs.empty() ? 1.0 : static_cast<double>(runs.size());
    long scoreSum = 0;
    for (int score : scores)
        scoreSum += score;
    // The turn cap is looked up with count first, because operator[] alone would add an entry of 0
    // that then shows up under "causes".
    return {
        {"runs", runs.size()},
        {"turn_caps",
         causes.count(std::string(kTurnCapCause)) ? causes[std::string(kTurnCapCause)] : 0},
        {"mean_score", static_cast<double>(scoreSum) / count},
        {"median_score", NearestRankPercentile(scores, 50)},
        {"p90_score", NearestRankPercentile(scores, 90)},
        {"mean_turns", static_cast<double>(turns) / count},
        {"cards", cards},
        {"causes", causes},
        {"faults", faults},
        {"log_errors", context.logErrorCount},
    };
}

nlohmann::json SummaryJson(const std::vector<StageHeroSummary>& rows, bool withHero) {
    nlohmann::json out = nlohmann::json::array();
    for (const StageHeroSummary& row : rows) {
        nlohmann::json item = {{"stage", row.stage},
                               {"runs", row.runs},
                               {"median_score", row.medianScore},
                               {"p90_score", row.p90Score},
                               {"mean_turns", row.meanTurns}};
        // Left out of the stage rows, where the hero is only the grouping's 0.
        if (withHero)
            item["hero"] = row.hero;
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

nlohmann::json ReportJson(const std::vector<RunRecord>& runs, const ReportContext& context) {
    // Made an array explicitly so that no runs gives [] rather than null.
    nlohmann::json list = nlohmann::json::array();
    for (const RunRecord& run : runs)
        list.push_back(RunJson(run));
    // Two names recur inside "totals" with another meaning: there "faults" and "log_errors" are
    // counts, and that fault count also includes the faults of the runs.
    return {
        {"seed", context.baseSeed},
        {"turn_cap", context.turnCap},
        {"runs", std::move(list)},
        {"summary", SummaryJson(Summarise(runs), true)},
        {"stages", SummaryJson(SummariseStages(runs), false)},
        {"totals", TotalsJson(runs, context)},
        {"faults", context.faults},
        {"log_errors", context.logErrors},
    };
}

bool WriteReport(const std::filesystem::path& file, const nlohmann::json& report,
                 std::string& error) {
    // `error` is set only on failure, so a caller's text is left alone when the write succeeds.
    std::string why;
    if (eng::WriteFileAtomically(file.string(), report.dump(2) + "\n", &why))
        return true;
    error = "could not write the report " + file.string() + ": " + why;
    return false;
}

}  // namespace game
