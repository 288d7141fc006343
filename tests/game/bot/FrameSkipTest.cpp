#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/BattleLogic.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"

namespace {

struct Played {
    std::string report;
    long steps = 0;
    // Game seconds at which the battle's state changed, seen after each step.
    std::vector<double> changes;
};

// In a child process of its own: the game's records live on in this one after a session.
Played PlayRuns(const game::BotPlan& plan, game::BotFrames frames) {
    game::ThrowawayFolder out;
    const std::filesystem::path reportFile = out.Path() / "report.json";
    const pid_t child = fork();
    if (child == 0) {
        int code = 1;
        {
            game::ThrowawayFolder data;
            eng::LogCapture log;
            game::BotSession session(TC_TEST_ASSET_DIR, data.Path(), plan, false, frames);
            long steps = 0;
            std::vector<double> changes;
            int state = -1;
            const game::BattleLogic& battle = game::BattleLogic::Instance();
            while (!session.Bot().Finished() && steps < 200000 && session.Step()) {
                ++steps;
                if (battle.battleState != state)
                    changes.push_back(eng::Time::TimeSinceStart());
                state = battle.battleState;
            }
            nlohmann::json written;
            written["report"] =
                game::ReportJson(session.Bot().Runs(), session.Bot().Context()).dump(1);
            written["steps"] = steps;
            written["changes"] = changes;
            std::ofstream(reportFile) << written.dump();
            code = session.Bot().Finished() && session.Bot().ExitCode() == 0 ? 0 : 3;
        }
        std::_Exit(code);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the bot did not finish cleanly (status " << status << ")";
    std::ifstream in(reportFile);
    const auto written = nlohmann::json::parse(in, nullptr, false);
    Played played;
    if (written.is_object()) {
        played.report = written.at("report").get<std::string>();
        played.steps = written.at("steps").get<long>();
        played.changes = written.at("changes").get<std::vector<double>>();
    }
    return played;
}

// Leaving out the frames nothing waits for plays the very same runs as stepping every frame:
// the battle's delays, the end of a run and its revive (the video's countdown and reward) come
// on the frames they always come on.
TEST(BotFrameSkip, PlaysTheSameRunsAsEveryFrameInFarFewerSteps) {
    game::SetUpGame();
    struct Case {
        const char* name;
        int runs;
        std::uint32_t seed;
        bool revive;
        bool novice;
    };
    const Case cases[] = {
        {"every stage once", 12, 31, false, false},
        {"revived runs", 3, 5, true, false},
        {"a careful first-time player", 4, 77, false, true},
    };
    for (const Case& c : cases) {
        game::BotPlan plan;
        plan.runs = c.runs;
        plan.seed = c.seed;
        plan.takeRevive = c.revive;
        plan.novice = c.novice;
        const Played every = PlayRuns(plan, game::BotFrames::Every);
        const Played skipping = PlayRuns(plan, game::BotFrames::SkipIdle);
        ASSERT_FALSE(every.report.empty()) << c.name << ": no report came back";
        EXPECT_EQ(skipping.report, every.report) << c.name;
        EXPECT_LT(skipping.steps * 3, every.steps * 2) << c.name;
        // Each state of the battle lasts as long as it does frame by frame, give or take the
        // rounding of summing many frames against one sum of the same time.
        ASSERT_EQ(skipping.changes.size(), every.changes.size()) << c.name;
        for (std::size_t i = 1; i < every.changes.size(); ++i) {
            const double lasted = every.changes[i] - every.changes[i - 1];
            const double lastedSkipping = skipping.changes[i] - skipping.changes[i - 1];
            ASSERT_NEAR(lastedSkipping, lasted, 0.2) << c.name << ", state change " << i;
        }
        if (c.revive) {
            const auto report = nlohmann::json::parse(skipping.report);
            for (const auto& run : report.at("runs"))
                EXPECT_TRUE(run.at("revived").get<bool>()) << c.name;
        }
    }
}

}  // namespace
