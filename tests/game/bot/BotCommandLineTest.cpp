/*
 * Checks the path from command-line words to the plan the bot plays by. ParseCommandLine yields
 * options and an error text, and PlanFromOptions turns the options into a plan, so the tests
 * assert an empty error before they build one. Bad input is checked by its exact message. The last
 * test covers the seed range, which has to hold for the final run as well as the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/bot/Autoplay.h"

namespace {

using game::ParseCommandLine;

TEST(BotCommandLine, ReadsEveryBotOptionIntoThePlan) {
    auto r = ParseCommandLine({"--headless", "--autoplay", "--runs", "40", "--stage", "305",
                               "--hero", "3", "--seed", "0", "--turn-cap", "50", "--revive",
                               "--report", "out.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.reportFile, "out.json");
    const game::BotPlan plan = game::PlanFromOptions(r.options);
    EXPECT_EQ(plan.runs, 40);
    EXPECT_EQ(plan.stage, 305);
    EXPECT_EQ(plan.hero, 3);
    // Zero is a seed in its own right and must reach the plan as given, not be taken for a missing
    // option.
    EXPECT_EQ(plan.seed, 0u);
    EXPECT_EQ(plan.turnCap, 50);
    EXPECT_TRUE(plan.takeRevive);
    EXPECT_FALSE(plan.novice);
}

TEST(BotCommandLine, PolicyNamesHowTheBotPlays) {
    // The flag is checked both ways, so a parser that ignored the policy name would fail one of
    // the two passes.
    for (const auto& [name, novice] : {std::pair{"novice", true}, std::pair{"standard", false}}) {
        auto r = ParseCommandLine({"--autoplay", "--policy", name});
        ASSERT_EQ(r.error, "") << name;
        EXPECT_EQ(game::PlanFromOptions(r.options).novice, novice) << name;
    }
}

TEST(BotCommandLine, AutoplayAloneCyclesOneRunAndDeclinesTheRevive) {
    auto r = ParseCommandLine({"--autoplay"});
    ASSERT_EQ(r.error, "");
    const game::BotPlan plan = game::PlanFromOptions(r.options);
    EXPECT_EQ(plan.runs, 1);
    // Stage and hero stay empty rather than zero when they are not given, which lets the plan tell
    // no choice from a chosen id.
    EXPECT_FALSE(plan.stage);
    EXPECT_FALSE(plan.hero);
    EXPECT_FALSE(plan.takeRevive);
    EXPECT_EQ(plan.turnCap, 2000);
}

struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

TEST(BotCommandLine, BadBotOptionsNameWhatIsWrong) {
    // The comparison is on the full text, so rewording a message means changing it here too. The
    // seed limit in the last two cases is 2147483647 - (runs - 1): 2 runs allow 2147483646, and
    // 100 runs allow 2147483548.
    const std::vector<BadCase> cases{
        {{"--autoplay", "--runs", "0"},
         "--runs takes a whole number from 1 to 2147483647, not '0'"},
        {{"--autoplay", "--runs", "many"},
         "--runs takes a whole number from 1 to 2147483647, not 'many'"},
        {{"--autoplay", "--seed", "-1"},
         "--seed takes a whole number from 0 to 2147483647, not '-1'"},
        {{"--autoplay", "--seed", "4294967296"},
         "--seed takes a whole number from 0 to 2147483647, not '4294967296'"},
        {{"--autoplay", "--stage"}, "--stage needs a value"},
        {{"--autoplay", "--report", ""}, "--report needs a non-empty value"},
        {{"--runs", "5"}, "--runs needs --autoplay"},
        {{"--revive"}, "--revive needs --autoplay"},
        {{"--policy", "novice"}, "--policy needs --autoplay"},
        {{"--autoplay", "--policy", "expert"}, "--policy takes standard or novice, not 'expert'"},
        {{"--autoplay", "--policy", ""}, "--policy needs a non-empty value"},
        {{"--report", "r.json"}, "--report needs --autoplay"},
        {{"--autoplay", "--script", "s.txt"}, "--autoplay and --script exclude each other"},
        // Run i plays seed + i: the last run's seed must not wrap past the largest seed.
        {{"--autoplay", "--runs", "2", "--seed", "2147483647"},
         "--seed 2147483647 with --runs 2 would seed the last run past 2147483647; take a seed "
         "of at most 2147483646"},
        {{"--autoplay", "--seed", "2147483600", "--runs", "100"},
         "--seed 2147483600 with --runs 100 would seed the last run past 2147483647; take a "
         "seed of at most 2147483548"},
    };
    // The last argument labels a failure, so a case's argument list must not be empty.
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
}

// Unlike the run count, policy, revive and report options, a seed is accepted without autoplay.
TEST(BotCommandLine, ASeedAloneSeedsAPlayedSession) {
    auto r = ParseCommandLine({"--seed", "12"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 12);
    EXPECT_FALSE(r.options.autoplay);
}

TEST(BotCommandLine, EveryRunsSeedFitsTheBattlesGenerator) {
    auto fits = ParseCommandLine({"--autoplay", "--runs", "8", "--seed", "2147483640"});
    ASSERT_EQ(fits.error, "");
    // Eight runs use offsets 0 to 7, so the last one gets 2147483640 + 7 = 2147483647, exactly the
    // largest seed accepted.
    EXPECT_EQ(game::PlanFromOptions(fits.options).seed + 7u, 2147483647u);

    // A drawn seed leaves room for every run too.
    auto drawn = ParseCommandLine({"--autoplay", "--runs", "2147483000"});
    ASSERT_EQ(drawn.error, "");
    // One drawn seed could fit by luck, so the plan is built 20 times from the same options.
    for (int i = 0; i < 20; ++i) {
        const game::BotPlan plan = game::PlanFromOptions(drawn.options);
        EXPECT_GE(plan.seed, 1u);
        // The last of 2147483000 runs has offset 2147482999, which leaves seeds 1 to 648 for the
        // first run.
        EXPECT_LE(plan.seed + 2147482999u, 2147483647u) << plan.seed;
    }
}

}  // namespace
