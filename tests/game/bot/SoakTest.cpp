/*
 * Plays 240 seeded bot runs in one session, then examines what they left behind. The run records
 * must be free of faults and name a real cause of death, and together cover the stage and hero
 * tables. The captured log must hold no errors or exceptions. Last, the JSON report built from the
 * same records is parsed again and compared with them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"
#include "game/tables/DataManager.h"

namespace {

// Twice over every stage with every hero of the shipped tables.
constexpr int kRuns = 240;

TEST(BotSoak, WholeRunsAcrossStagesAndHeroesKeepTheRules) {
    game::ThrowawayFolder data;
    // Capturing starts before `SetUpGame`, so anything logged during setup counts in the checks
    // below as well.
    eng::LogCapture log;
    game::SetUpGame();
    game::BotPlan plan;
    plan.runs = kRuns;
    plan.seed = 2024;
    game::BotSession session(TC_TEST_ASSET_DIR, data.Path(), plan, false,
                             game::BotFrames::SkipIdle);
    // Checks after every choice phase are the bot's own; each broken rule is a fault of its run.
    ASSERT_TRUE(session.RunToEnd(kRuns * 20000L)) << "the bot did not finish its runs";

    const auto& runs = session.Bot().Runs();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kRuns));
    // Sets drop repeats, so their sizes count the different stages and heroes met and can be
    // compared with the table sizes further down.
    std::set<int> stages, heroes;
    for (const auto& run : runs) {
        for (const auto& fault : run.faults)
            ADD_FAILURE() << "run " << run.index << " (stage " << run.stage << ", hero " << run.hero
                          << ", seed " << run.seed << "): " << fault;
        EXPECT_NE(run.cause.kind, "unknown") << "run " << run.index;
        // A run stopped by the turn cap did not end by the game's own rules, so it counts as a
        // failure here.
        EXPECT_NE(run.cause.kind, game::kTurnCapCause) << "run " << run.index;
        EXPECT_GT(run.turns, 0) << "run " << run.index;
        stages.insert(run.stage);
        heroes.insert(run.hero);
    }
    const auto& tables = game::DataManager::Instance();
    EXPECT_EQ(stages.size(), tables.GetStageConfigList().size());
    EXPECT_EQ(heroes.size(), tables.GetHeroConfigList().size());

    const game::ReportContext context = session.Bot().Context();
    EXPECT_EQ(context.faults, std::vector<std::string>{});
    // The age check's progress lines are messages, not errors.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "age verification: starting"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "age verification: started"));
    EXPECT_EQ(log.Count(eng::LogLevel::Exception), 0);

    // Going through `dump` and `parse` tests the text a reader of the report would get, not just
    // the object in memory.
    const auto report = nlohmann::json::parse(game::ReportJson(runs, context).dump());
    EXPECT_EQ(report.at("runs").size(), static_cast<std::size_t>(kRuns));
    EXPECT_EQ(report.at("totals").at("faults"), 0);
    EXPECT_EQ(report.at("totals").at("runs"), kRuns);
    for (const auto& run : report.at("runs")) {
        ASSERT_TRUE(run.at("cause").at("kind").is_string());
        ASSERT_TRUE(run.at("cards").is_object());
        ASSERT_GE(run.at("score").get<int>(), 0);
    }
    // The report groups runs by stage, one entry for each different stage played.
    EXPECT_EQ(report.at("stages").size(), stages.size());
}

}  // namespace
