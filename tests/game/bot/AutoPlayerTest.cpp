/*
 * Checks how the bot player turns log lines into an exit code and a report context, and how a plan
 * is matched against lists of stage and hero ids. The log tests build a player from a default plan
 * and a null second argument, log afterwards, and then query it without starting a run. The plan
 * test needs no player, since it passes the ids in directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/bot/AutoPlayer.h"

namespace {

using game::AutoPlayer;
using game::BotPlan;

TEST(AutoPlayerLogErrors, OnlyErrorLinesSpoilTheExitCode) {
    eng::LogCapture quiet;
    AutoPlayer bot(BotPlan{}, nullptr);
    for (const char* progress :
         {"age verification: starting", "age verification: started", "ShowMovie"})
        eng::Log::Message(progress);
    eng::Log::Warning("a warning is no error");
    EXPECT_EQ(bot.ExitCode(), 0);
    EXPECT_EQ(bot.Context().logErrorCount, 0u);

    eng::Log::Error("age verification failed: no user id");
    EXPECT_EQ(bot.ExitCode(), 1);
    EXPECT_EQ(bot.Context().logErrors,
              std::vector<std::string>{"age verification failed: no user id"});
}

TEST(AutoPlayerLogErrors, CountsEveryLineBeyondTheOnesKept) {
    eng::LogCapture quiet;
    AutoPlayer bot(BotPlan{}, nullptr);
    for (int i = 0; i < 120; ++i)
        eng::Log::Error("line " + std::to_string(i));
    // A logged exception counts like an error line, so the total is 120 + 1 = 121.
    eng::Log::Exception(std::runtime_error("thrown"));
    const game::ReportContext context = bot.Context();
    EXPECT_EQ(context.logErrorCount, 121u);
    ASSERT_EQ(context.logErrors.size(), 50u);
    EXPECT_EQ(context.logErrors.front(), "line 0");
    EXPECT_EQ(context.logErrors.back(), "line 49");
}

// An unset id asks for nothing and can't be a problem; an empty problem means the plan is
// accepted.
struct PlanCase {
    std::optional<int> stage;
    std::optional<int> hero;
    std::string problem;
};

TEST(AutoPlayerPlan, AStageOrHeroTheTablesLackIsNamed) {
    const std::vector<int> stages{301, 302};
    const std::vector<int> heroes{1, 2};
    const std::vector<PlanCase> cases{
        {std::nullopt, std::nullopt, ""},
        {302, 1, ""},
        {399, std::nullopt, "no stage 399 in the tables"},
        {std::nullopt, 7, "no hero 7 in the tables"},
        // A hero id is no stage id, whatever the number.
        {1, std::nullopt, "no stage 1 in the tables"},
        {301, 301, "no hero 301 in the tables"},
    };
    for (const auto& c : cases) {
        BotPlan plan;
        plan.stage = c.stage;
        plan.hero = c.hero;
        EXPECT_EQ(game::PlanProblem(plan, stages, heroes), c.problem)
            << c.stage.value_or(0) << "/" << c.hero.value_or(0);
    }
}

}  // namespace
