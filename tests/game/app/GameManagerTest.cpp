#include <stdexcept>

#include "AppFixture.h"
#include "game/app/LogicScenes.h"

namespace {

using game::eLogicStep;
using game::GameManager;

// A step that records what the switch does to it.
class RecordingStep : public game::LogicSceneBase {
  public:
    RecordingStep(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void Active() override { log_.push_back(name_ + ".Active"); }
    void Deactive() override {
        log_.push_back(name_ + ".Deactive");
        // The base version still has to run, because a later test expects isInit to be false once
        // a step has been left.
        LogicSceneBase::Deactive();
    }
    void Tick() override {
        log_.push_back(name_ + ".Tick");
        if (throwOnTick)
            throw std::runtime_error("boom");
    }
    bool throwOnTick = false;

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

class GameManagerTest : public apptest::AppFixture {
  protected:
    GameManagerTest() {
        // Only the first entry names std::pair; the list's element type is deduced from it, and
        // the other braces convert to that type.
        for (auto [step, name] : {std::pair{game::Logic_Login, "login"},
                                  {game::Logic_Main, "main"},
                                  {game::Logic_Battle, "battle"}}) {
            auto s = std::make_unique<RecordingStep>(name, steps);
            // The raw pointer is taken before the move, since the manager owns the step
            // afterwards. It is valid only while the manager keeps that step.
            stepObjects[step] = s.get();
            GameManager::Instance().SetLogicScene(step, std::move(s));
        }
    }
    std::vector<std::string> steps;
    std::map<eLogicStep, RecordingStep*> stepObjects;
};

TEST_F(GameManagerTest, FirstSwitchLeavesNoLastStepAndLaterSwitchesRecordIt) {
    auto& gm = GameManager::Instance();
    gm.ChangeLogicStep(game::Logic_Main);
    EXPECT_EQ(gm.GetCurrntStep(), game::Logic_Main);
    EXPECT_EQ(gm.GetLastScene(), game::Logic_Null);

    gm.ChangeLogicStep(game::Logic_Battle);
    EXPECT_EQ(gm.GetLastScene(), game::Logic_Main);
    EXPECT_EQ(steps, (std::vector<std::string>{"main.Active", "main.Deactive", "battle.Active"}));
}

TEST_F(GameManagerTest, RequestingTheActiveStepRestartsIt) {
    auto& gm = GameManager::Instance();
    gm.ChangeLogicStep(game::Logic_Login);
    gm.ChangeLogicStep(game::Logic_Main);
    steps.clear();
    // Restarting leaves the last step at login: the active step is not recorded as its own
    // predecessor.
    gm.RequestChangeLogic(game::Logic_Main, false);
    EXPECT_EQ(steps, (std::vector<std::string>{"main.Deactive", "main.Active"}));
    EXPECT_EQ(gm.GetLastScene(), game::Logic_Login);
}

TEST_F(GameManagerTest, RequestingNoStepKeepsTheActiveOne) {
    auto& gm = GameManager::Instance();
    gm.ChangeLogicStep(game::Logic_Main);
    steps.clear();
    // The request is remembered as the next step, yet the active step gets neither Deactive nor
    // Active.
    gm.RequestChangeLogic(game::Logic_Null, false);
    EXPECT_EQ(gm.NextStep(), game::Logic_Null);
    EXPECT_EQ(gm.GetCurrntStep(), game::Logic_Main);
    EXPECT_TRUE(steps.empty());
}

TEST_F(GameManagerTest, LoadingRequestOpensTheLoadingScreenAndSwitchesAtOnce) {
    RecordAllHooks();
    // Passing true adds the loading screen, while the switch itself still happens inside this call
    // and not on a later frame.
    GameManager::Instance().RequestChangeLogic(game::Logic_Battle, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"openLoadingScreen"}));
    EXPECT_EQ(GameManager::Instance().GetCurrntStep(), game::Logic_Battle);
}

TEST_F(GameManagerTest, OnlyAnInitialisedActiveStepIsTicked) {
    auto& gm = GameManager::Instance();
    gm.ChangeLogicStep(game::Logic_Main);
    gm.Tick();
    EXPECT_EQ(steps.back(), "main.Active");  // not initialised yet

    // Activation alone does not make a step ready; the report that its level has loaded does, and
    // ticking starts from there.
    gm.CurScene()->OnLevelLoadEnd(0);
    gm.Tick();
    EXPECT_EQ(steps.back(), "main.Tick");

    gm.ChangeLogicStep(game::Logic_Battle);
    EXPECT_FALSE(stepObjects[game::Logic_Main]->isInit);
    steps.clear();
    gm.Tick();
    EXPECT_TRUE(steps.empty());
}

TEST_F(GameManagerTest, AFailingStepIsReportedAndTheTimersStillRun) {
    ASSERT_TRUE(world->LoadScene("StartScene"));
    Frames(1);  // the driver starts: timers initialised
    auto& gm = GameManager::Instance();
    gm.ChangeLogicStep(game::Logic_Main);
    gm.CurScene()->OnLevelLoadEnd(0);
    stepObjects[game::Logic_Main]->throwOnTick = true;
    int fired = 0;
    // The delay of 0.05 s is shorter than one frame of 0.1 s, so the single frame below must fire
    // the timer even though the step throws in that same frame.
    game::TimerManager::Instance().Schedule(
        0.05f, game::TimerTickCallback::Closure([&](game::Timer&) { ++fired; }), true);

    Frames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "[Application Update] boom std::runtime_error"));
    EXPECT_EQ(fired, 1);
}

TEST(LogicBattleScene, SimulatedProgressTakesFortyFrames) {
    game::LogicBattleScene step;
    step.OnInit();
    int frames = 0;
    // The limit of 100 keeps the test from hanging if loading never ends. Forty ticks to reach 1
    // means 0.025 a tick on average, counted from zero.
    while (step.isLoading && frames < 100) {
        step.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_FLOAT_EQ(step.fprogress, 1.0f);
}

}  // namespace
