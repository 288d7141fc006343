/*
 * Follows the app from the start scene to the start menu by stepping frames of 0.1 s and comparing
 * the recorded hook calls. The normal path runs through the update check, a short wait, the main
 * step, its scene and the tables, and ends in the menu. The other tests interrupt that path at one
 * point by replacing a hook, or send focus and quit events. Frame counts matter throughout,
 * because each stage begins on a later frame than the one before.
 */
#include "AppFixture.h"
#include "game/app/LogicScenes.h"

namespace {

using game::GameManager;

class StartupTest : public apptest::AppFixture {
  protected:
    // The hooks are set before the scene is loaded, so no start-up call is missed. No frame has
    // run yet, which leaves a test time to replace a hook in its own body.
    StartupTest() {
        RecordAllHooks();
        EXPECT_TRUE(world->LoadScene("StartScene"));
    }
};

TEST_F(StartupTest, RunsFromTheDriverToTheStartMenuInOrder) {
    Frames(2);  // driver Start, then GameStartLogic Start
    EXPECT_EQ(calls, (std::vector<std::string>{"openLoadingScreen", "initLocalisation",
                                               "checkForUpdate"}));
    EXPECT_EQ(eng::Time::TargetFrameRate(), 30);
    EXPECT_TRUE(eng::Time::NeverSleep());

    // 0.5 s later the main step is requested with the loading screen.
    Frames(5);
    EXPECT_EQ(GameManager::Instance().GetCurrntStep(), game::Logic_Main);
    EXPECT_EQ(calls.back(), "openLoadingScreen");
    auto* main = game::LogicMainScene::MainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isInit);

    // The engine loads MainScene on a later frame and reports it; the step then loads tables.
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(main->isInit);
    EXPECT_TRUE(main->bshowLoading);
    EXPECT_FLOAT_EQ(main->maxLoading, 0.6f);
    EXPECT_EQ(calls.back(), "loadAllTables");
    ASSERT_TRUE(tablesDone);
    // The driver's node survived the scene load.
    EXPECT_NE(world->FindActive("AppMain"), nullptr);

    calls.clear();
    // The test plays the part of the table loader and reports completion; the fade and the
    // refreshed strings follow within this very call.
    tablesDone();
    EXPECT_EQ(calls, (std::vector<std::string>{"fade 0.600000", "refreshConfigStrings"}));
    // Three frames make 0.3 s, the first whole number of frames past the 0.25 s wait.
    Frames(3);  // 0.25 s
    EXPECT_EQ(calls, (std::vector<std::string>{"fade 0.600000", "refreshConfigStrings",
                                               "closeLoadingScreen", "openStartMenu"}));
    EXPECT_FALSE(main->bshowLoading);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(StartupTest, MainStepHearsFinishedBeforeTheSceneSwitchAndTracksNothing) {
    // Two frames to start plus five for the 0.5 s wait: the main step has just been requested.
    Frames(7);
    auto* main = game::LogicMainScene::MainScene();
    EXPECT_EQ(main->m_nSceneId, -1);
    EXPECT_EQ(game::SceneManager::Instance().GetSceneInfo(-1), nullptr);
}

TEST_F(StartupTest, LosingFocusSavesTheRunGainingFocusDoesNothing) {
    Frames(1);
    // Drops the calls made while starting, so that only those caused by the focus change are
    // compared.
    calls.clear();
    world->NotifyFocus(true);
    EXPECT_TRUE(calls.empty());
    world->NotifyFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"saveRunInProgress"}));
}

TEST_F(StartupTest, QuitSavesAsAFocusLossDoesThenRunsTheQuitCallback) {
    Frames(1);
    calls.clear();
    game::MainGame::Instance().CallbackOnQuit = [&] { calls.push_back("quit callback"); };
    world->NotifyQuit();
    // The order matters: the callback comes last, when both saves have already been made.
    EXPECT_EQ(calls, (std::vector<std::string>{"saveRunInProgress", "saveUnsavedProgress",
                                               "quit callback"}));
}

TEST_F(StartupTest, AMissingOrBrokenMainSceneEndsTheStartUpInsteadOfWaiting) {
    std::vector<std::string> failed;
    auto& hooks = game::AppHooks::Current();
    // A returned file name means that the scene cannot be used, and the same name must reach
    // failStartup.
    hooks.checkScene = [](const std::string& name) -> std::optional<std::string> {
        return "Scenes/" + name + ".node";
    };
    hooks.failStartup = [&](const std::string& file) { failed.push_back(file); };
    Frames(8);
    EXPECT_EQ(failed, std::vector<std::string>{"Scenes/MainScene.node"});
    EXPECT_NE(world->ActiveSceneName(), "MainScene");
}

TEST_F(StartupTest, ATableThatFailsWhileLoadingEndsTheStartUpOnce) {
    std::vector<std::string> failed;
    std::optional<std::string> problem;
    auto& hooks = game::AppHooks::Current();
    // The hook reads problem by reference, so the test can let loading run cleanly first and bring
    // in the failure later.
    hooks.startupProblem = [&] { return problem; };
    hooks.failStartup = [&](const std::string& file) { failed.push_back(file); };
    Frames(9);
    ASSERT_TRUE(tablesDone) << "the tables are loading";
    Frames(3);
    EXPECT_TRUE(failed.empty());
    problem = "ResTxt/HeroConfig_txtpkg";
    Frames(3);
    // Three frames pass with the problem still set, yet it is reported a single time.
    EXPECT_EQ(failed, std::vector<std::string>{"ResTxt/HeroConfig_txtpkg"});
}

// New tables must be in place before the main step loads them.
TEST_F(StartupTest, TheMainStepWaitsForTheUpdateCheck) {
    std::function<void()> checked;
    game::AppHooks::Current().checkForUpdate = [&](std::function<void()> done) {
        checked = std::move(done);
    };
    // Twelve frames are well beyond the seven after which the main step is normally active, so
    // only the pending check can be holding it back.
    Frames(12);
    ASSERT_TRUE(checked);
    EXPECT_NE(GameManager::Instance().GetCurrntStep(), game::Logic_Main);
    EXPECT_FALSE(tablesDone);
    checked();
    // Three frames are fewer than the 0.5 s wait would take, so that wait does not begin again
    // when the check ends.
    Frames(3);
    EXPECT_EQ(GameManager::Instance().GetCurrntStep(), game::Logic_Main);
    EXPECT_TRUE(tablesDone);
}

TEST_F(StartupTest, AMissingPieceIsReportedOnceAndStartUpWaits) {
    game::AppHooks::Current().loadAllTables = nullptr;
    // Nine frames reach the point where the tables would load. The warning appears once, and with
    // nothing to report completion the menu stays closed.
    Frames(9);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"App hook \"loadAllTables\" is not set: that part of the "
                                        "game is not built in"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "openStartMenu"), 0);
}

}  // namespace
