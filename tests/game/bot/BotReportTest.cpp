/*
 * Checks the figures, text table and JSON made from a list of finished runs, and the writing of
 * that JSON to disk. Most tests share the four runs built by Runs(), so a change to those numbers
 * shifts the expected medians, totals and table text together. Summaries group the runs by stage
 * and hero or by stage alone, and the JSON carries the runs, both groupings and the overall
 * totals. The context adds what the runs don't know, such as the base seed and logged errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/bot/BotReport.h"

namespace {

using game::NearestRankPercentile;
using game::RunRecord;

// The values may come in any order, and an empty list gives 0 instead of failing.
struct PercentileCase {
    std::vector<int> values;
    int percent;
    int expected;
};

TEST(BotReport, NearestRankPercentiles) {
    const std::vector<int> tenToHundred{100, 10, 90, 20, 80, 30, 70, 40, 60, 50};
    // The rank is percent times count over 100, rounded up, and counted from 1 in sorted order.
    // For ten values 90% is rank 9, which gives 90, while 91% is 9.1, rounded up to rank 10, which
    // gives 100. The result is always one of the values: {3, 1} at 50% gives 1, not the average 2.
    const std::vector<PercentileCase> cases{
        {{}, 50, 0},
        {{7}, 90, 7},
        {{3, 1}, 50, 1},
        {{9, 1, 5}, 50, 5},
        {tenToHundred, 50, 50},
        {tenToHundred, 90, 90},
        {tenToHundred, 91, 100},
        {tenToHundred, 100, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestRankPercentile(c.values, c.percent), c.expected)
            << c.values.size() << " values, " << c.percent << "%";
}

// The seed follows the rule of base seed plus run index, with 40 as the base. Cards and faults
// stay empty for the caller to fill in.
RunRecord MakeRun(int index, int stage, int hero, int score, int turns, game::RunCause cause) {
    RunRecord run;
    run.index = index;
    run.stage = stage;
    run.hero = hero;
    run.seed = 40u + static_cast<unsigned>(index);
    run.score = score;
    run.turns = turns;
    run.cause = std::move(cause);
    return run;
}

// Three runs of stage 302 with hero 2, one of 301 with hero 1 (listed after them).
std::vector<RunRecord> Runs() {
    std::vector<RunRecord> runs{
        MakeRun(0, 302, 2, 30, 10, {"monster", 605}),
        MakeRun(1, 302, 2, 10, 20, {"bomb", 0}),
        MakeRun(2, 302, 2, 50, 33, {"monster", 605}),
        MakeRun(3, 301, 1, 7, 2000, {std::string(game::kTurnCapCause), 0}),
    };
    // Gold appears in two runs, so the totals have to add across runs: 2 + 1 = 3.
    runs[0].cardsTaken = {{"monster", 3}, {"gold", 2}};
    runs[1].cardsTaken = {{"gold", 1}};
    runs[3].faults = {"turn 12: health 11 is outside 0..10"};
    return runs;
}

TEST(BotReport, SummaryGroupsByStageThenHero) {
    const auto rows = game::Summarise(Runs());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stage, 301);
    EXPECT_EQ(rows[0].runs, 1);
    EXPECT_EQ(rows[1].stage, 302);
    EXPECT_EQ(rows[1].hero, 2);
    EXPECT_EQ(rows[1].runs, 3);
    // The scores 10, 30 and 50 put the median at rank 2 and the 90th percentile at rank 3 (2.7
    // rounded up). Mean turns are (10 + 20 + 33) / 3 = 21.
    EXPECT_EQ(rows[1].medianScore, 30);
    EXPECT_EQ(rows[1].p90Score, 50);
    EXPECT_DOUBLE_EQ(rows[1].meanTurns, 21.0);
    // Each stage here has a single hero, so joined rows would repeat the others and the table
    // leaves them out.
    EXPECT_EQ(game::SummaryTable(Runs()),
              "stage  hero    runs   median      p90  mean turns\n"
              "301    1          1        7        7      2000.0\n"
              "302    2          3       30       50        21.0\n");
}

TEST(BotReport, StageRowsJoinEveryHeroOfAStage) {
    auto runs = Runs();
    // A second hero on stage 302 makes the table add its "all" rows, and it does so for stage 301
    // too, although that stage still has one hero.
    runs.push_back(MakeRun(4, 302, 5, 90, 40, {"trap", 0}));
    const auto stages = game::SummariseStages(runs);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1].stage, 302);
    // Hero 0 marks a row that joins heroes; the table prints it as "all".
    EXPECT_EQ(stages[1].hero, 0);
    EXPECT_EQ(stages[1].runs, 4);
    EXPECT_EQ(stages[1].medianScore, 30);
    // Four scores put the 90th percentile at rank 4 (3.6 rounded up), which is the new run's 90.
    // Mean turns are 103 / 4 = 25.75, shown as 25.8.
    EXPECT_EQ(stages[1].p90Score, 90);
    EXPECT_EQ(game::SummaryTable(runs),
              "stage  hero    runs   median      p90  mean turns\n"
              "301    1          1        7        7      2000.0\n"
              "302    2          3       30       50        21.0\n"
              "302    5          1       90       90        40.0\n"
              "301    all        1        7        7      2000.0\n"
              "302    all        4       30       90        25.8\n");
}

TEST(BotReport, JsonParsesBackWithEveryRunAndTheTotals) {
    game::ReportContext context;
    context.baseSeed = 40;
    context.turnCap = 2000;
    // Only the first lines are kept; the total counts them all.
    context.logErrors = {"bot: run 3: turn 12: health 11 is outside 0..10"};
    context.logErrorCount = 73;
    const auto text = game::ReportJson(Runs(), context).dump();
    // Parsing the dumped text again checks what a reader of the report would get, not just the
    // object in memory.
    const auto report = nlohmann::json::parse(text);

    EXPECT_EQ(report.at("seed"), 40);
    EXPECT_EQ(report.at("turn_cap"), 2000);
    ASSERT_EQ(report.at("runs").size(), 4u);
    const auto& first = report.at("runs").at(0);
    EXPECT_EQ(first.at("stage"), 302);
    EXPECT_EQ(first.at("hero"), 2);
    EXPECT_EQ(first.at("seed"), 40);
    EXPECT_EQ(first.at("score"), 30);
    EXPECT_EQ(first.at("turns"), 10);
    EXPECT_EQ(first.at("cause"), (nlohmann::json{{"kind", "monster"}, {"id", 605}}));
    EXPECT_EQ(first.at("cards"), (nlohmann::json{{"gold", 2}, {"monster", 3}}));
    // A cause without a monster has no id.
    EXPECT_EQ(report.at("runs").at(1).at("cause"), (nlohmann::json{{"kind", "bomb"}}));
    EXPECT_EQ(report.at("runs").at(3).at("faults").size(), 1u);

    const auto& totals = report.at("totals");
    EXPECT_EQ(totals.at("runs"), 4);
    EXPECT_EQ(totals.at("turn_caps"), 1);
    EXPECT_EQ(totals.at("faults"), 1);
    EXPECT_EQ(totals.at("log_errors"), 73);
    EXPECT_EQ(report.at("log_errors").size(), 1u);
    EXPECT_EQ(totals.at("cards"), (nlohmann::json{{"gold", 3}, {"monster", 3}}));
    // A cause is counted under its kind, followed by the id when there is one, so both deaths to
    // monster 605 share one key.
    EXPECT_EQ(totals.at("causes"),
              (nlohmann::json{{"bomb", 1}, {"monster 605", 2}, {"turn cap", 1}}));
    EXPECT_DOUBLE_EQ(totals.at("mean_score").get<double>(), 97.0 / 4.0);
    // Over all runs the scores are 7, 10, 30 and 50, and rank 2 of 4 is 10.
    EXPECT_EQ(totals.at("median_score"), 10);
    EXPECT_EQ(report.at("summary").size(), 2u);
    EXPECT_EQ(report.at("summary").at(1).at("hero"), 2);
    EXPECT_EQ(report.at("summary").at(1).at("p90_score"), 50);
    EXPECT_EQ(report.at("stages").size(), 2u);
    EXPECT_FALSE(report.at("stages").at(0).contains("hero"));
}

TEST(BotReport, WritingToAMissingFolderNamesTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "tc-bot-report-test";
    // The folder name is fixed, so leftovers from an earlier run are cleared first; the failing
    // write depends on the folder being absent.
    std::filesystem::remove_all(dir);
    std::string error;
    // WriteReport doesn't create missing folders; it returns false and puts the path into the
    // error text.
    EXPECT_FALSE(game::WriteReport(dir / "no" / "report.json", {{"runs", 0}}, error));
    EXPECT_NE(error.find("no/report.json"), std::string::npos) << error;

    std::filesystem::create_directories(dir);
    ASSERT_TRUE(game::WriteReport(dir / "report.json", {{"runs", 0}}, error)) << error;
    std::ifstream in(dir / "report.json");
    EXPECT_EQ(nlohmann::json::parse(in), (nlohmann::json{{"runs", 0}}));
    std::filesystem::remove_all(dir);
}

}  // namespace
