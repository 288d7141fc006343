/*
 * Drives the headless front end with a real World and checks what a frame does: queued input goes
 * to the hooks, the world steps by a fixed time, afterStep runs, more steps may follow, and then a
 * frame may be drawn. A typical test fills HeadlessOptions, builds the app, hands it hooks through
 * SetHooks and then calls Run or StepFrame. Results are read from a journal of strings, from the
 * static Time and Screen, and from the app's counters. Time and Screen outlive a single app, so
 * the fixture resets them to keep one test from leaking into the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/sdl/Png.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Renderer.h"
#include "tests/engine/backends/TestMedia.h"
#include "tests/engine/media/TestClips.h"

namespace eng {
namespace {

using namespace test;

// Counts its frames and asks to quit after a given number.
class Quitter : public Cloneable<Quitter> {
  public:
    // The journal is borrowed and written to from the callbacks, so it must outlive the world that
    // holds this component.
    explicit Quitter(int quitAfter, std::vector<std::string>* journal)
        : quitAfter_(quitAfter), journal_(journal) {}
    int updates = 0;

  protected:
    // The count is compared with ==, so the quit is requested once; a limit of 100 in a run of
    // three frames means no quit at all. The frame time is written with six decimals, so a step of
    // 1/30 s reads "update 0.033333".
    void Update() override {
        journal_->push_back("update " + std::to_string(Time::DeltaTime()));
        if (++updates == quitAfter_)
            GetWorld()->RequestQuit();
    }
    void OnApplicationQuit() override { journal_->push_back("quit"); }

  private:
    int quitAfter_;
    std::vector<std::string>* journal_;
};

// Sets just the world to be stepped; tests add their callbacks to the returned hooks. The pointer
// is borrowed, so the world must live as long as an app uses it.
FrontEndHooks WorldHooks(World& world) {
    FrontEndHooks hooks;
    hooks.world = &world;
    return hooks;
}

class HeadlessAppTest : public ::testing::Test {
  protected:
    HeadlessAppTest() { Time::Reset(); }
    // This body runs before the members are destroyed, so the clock and screen are already reset
    // while the world is torn down.
    ~HeadlessAppTest() override {
        Time::Reset();
        Screen::Reset();
    }

    // Declared before the world, which still reports to it while it is torn down.
    std::vector<std::string> journal;
    World world;
};

TEST_F(HeadlessAppTest, StepsTheWorldWithAFixedFrameTimeUntilTheLimit) {
    HeadlessOptions options;
    options.frameLimit = 3;
    options.frameSeconds = 0.5f;
    options.loadFonts = false;
    options.width = 90;
    options.height = 160;
    HeadlessApp app(options);
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 160);
    // The limit of 100 updates is out of reach, so it is frameLimit that ends the run: 3 frames of
    // 0.5 s give 1.5 s.
    world.CreateRoot("Driver")->AddComponent<Quitter>(100, &journal);
    app.SetHooks(WorldHooks(world));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.5);
}

// When a waiting step runs, with every frame stepped and with idle frames left out.
struct Fired {
    // Negative means not fired yet, which the loop below tests; the clock itself starts from zero.
    double at = -1.0;
    long steps = 0;
};

// Both runs share one world, so the clock is reset and a new app made to give them the same start.
// The loop gives up after 1000 steps, so a call that is not made fails the test instead of hanging
// it.
Fired RunToAWaitingStep(World& world, bool skipIdleFrames) {
    Time::Reset();
    HeadlessOptions options;
    options.loadFonts = false;
    options.skipIdleFrames = skipIdleFrames;
    HeadlessApp app(options);
    app.SetHooks(WorldHooks(world));
    Fired fired;
    world.Invoke([&fired] { fired.at = Time::TimeSinceStart(); }, 1.3);
    while (fired.at < 0.0 && fired.steps < 1000) {
        app.StepFrame();
        ++fired.steps;
    }
    return fired;
}

TEST_F(HeadlessAppTest, LeftOutIdleFramesStillMeetAWaitingStepOnItsFrame) {
    const Fired every = RunToAWaitingStep(world, false);
    const Fired skipping = RunToAWaitingStep(world, true);
    // The call is due at 1.3 s but runs on a frame, so the two runs are compared with each other
    // and not with 1.3. At 1/30 s a frame, plain stepping needs about 39 steps, while skipping
    // must get there in fewer than 5 and land on the same frame.
    EXPECT_NEAR(skipping.at, every.at, 1e-4);
    EXPECT_LT(skipping.steps, 5);
    EXPECT_GT(every.steps, 30);
}

TEST_F(HeadlessAppTest, InputIsDeliveredInAFrameOfItsOwnAndNothingWaitingSkipsTheLongest) {
    HeadlessOptions options;
    options.loadFonts = false;
    options.skipIdleFrames = true;
    options.maxSkipSeconds = 2.0f;
    HeadlessApp app(options);
    FrontEndHooks hooks = WorldHooks(world);
    std::vector<float> stepSeconds;
    hooks.afterStep = [&] { stepSeconds.push_back(Time::UnscaledDeltaTime()); };
    app.SetHooks(std::move(hooks));
    app.StepFrame();
    app.StepFrame();
    // Injected between frames, so the third frame finds it waiting and may not skip, although the
    // second one just did.
    app.Inject(KeyEvent{"a", true});
    app.StepFrame();
    app.StepFrame();
    ASSERT_EQ(stepSeconds.size(), 4u);
    EXPECT_FLOAT_EQ(stepSeconds[0], options.frameSeconds) << "the first frame is always whole";
    EXPECT_NEAR(stepSeconds[1], 2.0f, options.frameSeconds);
    EXPECT_FLOAT_EQ(stepSeconds[2], options.frameSeconds) << "a frame with input is one frame";
    EXPECT_NEAR(stepSeconds[3], 2.0f, options.frameSeconds);
}

TEST_F(HeadlessAppTest, AQuitRequestNotifiesTheGameAndEndsTheRun) {
    HeadlessOptions options;
    options.loadFonts = false;
    HeadlessApp app(options);
    auto* quitter = world.CreateRoot("Driver")->AddComponent<Quitter>(2, &journal);
    app.SetHooks(WorldHooks(world));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quitter->updates, 2);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "quit");
    // After a quit StepFrame returns false and must leave the world alone, so the update count
    // below stays at 2.
    EXPECT_FALSE(app.StepFrame());
    EXPECT_EQ(quitter->updates, 2);
}

TEST_F(HeadlessAppTest, InjectedInputArrivesInOrderAtTheNextFrameBeforeTheStep) {
    HeadlessOptions options;
    options.loadFonts = false;
    HeadlessApp app(options);
    world.CreateRoot("Driver")->AddComponent<Quitter>(100, &journal);
    FrontEndHooks hooks = WorldHooks(world);
    hooks.onPointer = [&](const PointerEvent& e) {
        // Recorded before the throw, so the failing event still shows its place in the order.
        journal.push_back("pointer " + std::to_string(e.pointerId) + " " +
                          std::to_string(static_cast<int>(e.x)));
        // A handler that fails is logged; the frame goes on.
        if (e.pointerId == 2)
            throw std::runtime_error("handler failed");
    };
    hooks.onKey = [&](const KeyEvent& e) { journal.push_back("key " + e.key); };
    hooks.onText = [&](const TextInputEvent& e) { journal.push_back("text " + e.utf8); };
    app.SetHooks(hooks);

    app.Inject(PointerEvent{PointerEvent::Type::Down, 0, 12, 30});
    app.Inject(KeyEvent{"Escape", true});
    app.Inject(PointerEvent{PointerEvent::Type::Up, 2, 14, 30});
    app.Inject(TextInputEvent{"金"});
    // Inject queues the events; the hooks see nothing until a frame runs.
    EXPECT_TRUE(journal.empty());
    LogCapture log;
    ASSERT_TRUE(app.StepFrame());
    const std::vector<std::string> expected = {"pointer 0 12", "key Escape", "pointer 2 14",
                                               "text 金", "update 0.033333"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
}

// A game that runs faster than the clock gets whole extra steps of the frame's length, no more
// than the front end allows, and none while input waits for the next frame.
TEST_F(HeadlessAppTest, MakesTheExtraStepsTheGameAsksForBeforeDrawing) {
    HeadlessOptions options;
    options.loadFonts = false;
    options.frameSeconds = 0.25f;
    HeadlessApp app(options);
    auto* steps = world.CreateRoot("Driver")->AddComponent<Quitter>(100000, &journal);
    FrontEndHooks hooks = WorldHooks(world);
    int wanted = 3;
    std::vector<int> asked;
    // The argument is the number of steps this frame has made so far. With wanted at 3, an
    // undisturbed frame asks with 1, 2 and 3 and makes three steps. wanted is captured by
    // reference, so raising it later needs no new hooks.
    hooks.stepAgain = [&](int made) {
        asked.push_back(made);
        return made < wanted;
    };
    int afterSteps = 0;
    // A script or the bot presses a key after the second step.
    hooks.afterStep = [&] {
        if (++afterSteps == 2)
            app.Inject(KeyEvent{"a", true});
    };
    hooks.onKey = [&](const KeyEvent&) { journal.push_back("key"); };
    app.SetHooks(hooks);
    // Step 1 is followed by the question, step 2 by the injected key; the waiting key ends the
    // frame before the hook is asked again, so asked holds a single 1.
    ASSERT_TRUE(app.StepFrame());
    EXPECT_EQ(steps->updates, 2) << "the key injected after the second step waits";
    EXPECT_EQ(afterSteps, 2);
    EXPECT_EQ(asked, (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 0.5) << "each step the frame's length";
    journal.clear();
    asked.clear();
    ASSERT_TRUE(app.StepFrame());
    EXPECT_EQ(journal.front(), "key") << "delivered before the next frame's first step";
    // Three more steps on top of the earlier two, since no key is injected this time.
    EXPECT_EQ(steps->updates, 5);
    wanted = 1000000;
    ASSERT_TRUE(app.StepFrame());
    EXPECT_EQ(steps->updates, 5 + kMostStepsAFrame);
    hooks.stepAgain = [](int) -> bool { throw std::runtime_error("hook failed"); };
    app.SetHooks(hooks);
    LogCapture log;
    ASSERT_TRUE(app.StepFrame());
    EXPECT_EQ(steps->updates, 6 + kMostStepsAFrame) << "a failing hook asks for nothing";
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_EQ(app.FramesRun(), 4) << "frames, not steps";
}

TEST_F(HeadlessAppTest, DrawsOnlyWhenTheGameReportsAChange) {
    HeadlessOptions options;
    options.loadFonts = false;
    options.drawFrames = true;
    HeadlessApp app(options);
    bool changed = true;
    int builds = 0;
    FrontEndHooks hooks = WorldHooks(world);
    hooks.needsRedraw = [&] { return changed; };
    hooks.buildDrawList = [&](DrawList& list) {
        ++builds;
        list.commands.push_back(Fill(0, 0, 10, 10, Color::White()));
    };
    app.SetHooks(hooks);
    app.StepFrame();  // the first frame is always drawn
    changed = false;
    app.StepFrame();
    app.StepFrame();
    EXPECT_EQ(builds, 1);
    changed = true;
    app.StepFrame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(app.GetRenderer().Stats().framesDrawn, 2);
}

TEST_F(HeadlessAppTest, WritesTheScreenshotOfTheLastFrame) {
    ScratchDir dir;
    HeadlessOptions options;
    options.loadFonts = false;
    options.frameLimit = 2;
    options.width = 40;
    options.height = 60;
    options.screenshot = dir.File("shot.png");
    HeadlessApp app(options);
    int frame = 0;
    FrontEndHooks hooks = WorldHooks(world);
    // The step comes before the draw, so the counter is already 2 when the second frame's list is
    // built. Green in the file therefore proves that the last frame was written, as the first is
    // black.
    hooks.afterStep = [&] { ++frame; };
    hooks.buildDrawList = [&](DrawList& list) {
        list.clearColor = frame == 2 ? Color::FromBytes(0, 255, 0) : Color::Black();
    };
    app.SetHooks(hooks);
    EXPECT_EQ(app.Run(), 0);
    const Image shot = ReadPng(dir.File("shot.png"));
    EXPECT_EQ(shot.Width(), 40);
    EXPECT_EQ(shot.Height(), 60);
    EXPECT_EQ(shot.At(20, 30), kGreen);

    LogCapture log;
    options.screenshot = dir.File("missing/folder/shot.png");
    // The folder does not exist, so the file cannot be written; Run must report that by its return
    // value and one logged error, not by throwing.
    HeadlessApp failing(options);
    EXPECT_EQ(failing.Run(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(HeadlessAppTest, SoundPlaysOnTheSilentDeviceInFrameTime) {
    HeadlessOptions options;
    options.loadFonts = false;
    options.frameSeconds = 0.25f;
    HeadlessApp app(options);
    app.SetHooks(WorldHooks(world));
    auto* source = world.CreateRoot("SoundSource0")->AddComponent<AudioSource>();
    source->SetClip(WavClip(1.0));
    source->Play();
    EXPECT_EQ(&AudioDevice::Current(), &app.Audio());
    app.StepFrame();
    app.StepFrame();
    // Two frames of 0.25 s reach 0.5 s; two more reach the end of the one-second clip, where
    // playing stops.
    EXPECT_DOUBLE_EQ(source->Position(), 0.5);
    app.StepFrame();
    app.StepFrame();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace eng
