/*
 * Drives the timer service with simulated frames: Frame moves the engine clock on and runs one
 * timer pass, so a firing can be checked by exact frame number. Probe and OrderLog supply the
 * callbacks and record when or in what order they ran. A callback is also the key under which its
 * timer is registered, replaced and disposed. Timers come from an object pool, so a pointer to a
 * disposed one may later stand for another timer or for a freed object. The fixture resets and
 * initialises the service, except in the test that needs it uninitialised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/TimeControl.h"
#include "game/core/TimerManager.h"
#include "tests/game/core/TimerFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A callback owner that records the frames it fired on; optionally a one-shot like the game's.
struct Probe {
    bool disposeSelf = false;
    std::vector<long> frames;
    // Empty by default, and Tick checks for that because calling an empty std::function throws.
    std::function<void(Timer&)> extra;

    void Tick(Timer& timer) {
        // A one-shot disposes itself first, so `extra` runs with its timer and registry slot
        // already released. The Probe belongs to the test and not to the timer, so its members
        // stay valid afterwards.
        if (disposeSelf)
            TimerManager::Instance().Dispose(timer.onTimerTick);
        frames.push_back(eng::Time::FrameCount());
        if (extra)
            extra(timer);
    }
    // Binds object and method, so every call returns an equal callback. Tests rely on this to
    // find, replace or dispose a timer through a newly made Callback().
    TimerTickCallback Callback() { return TimerTickCallback(this, &Probe::Tick); }
};

// `firedOn` holds engine frame counts, where the first frame after the fixture's reset is 1.
struct FiringCase {
    const char* name;
    float period;
    float frameSeconds;
    bool disposeSelf;
    int frameCount;
    std::vector<long> firedOn;
};

class TimerFiringTest : public TimerTest, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(TimerFiringTest, FiresOnTheFramesWhoseSumExceedsThePeriod) {
    const FiringCase& c = GetParam();
    Probe probe;
    probe.disposeSelf = c.disposeSelf;
    ASSERT_NE(Timers().Schedule(c.period, probe.Callback(), true), nullptr);
    for (int i = 0; i < c.frameCount; ++i)
        Frame(c.frameSeconds);
    EXPECT_EQ(probe.frames, c.firedOn);
}

// With 0.125 s frames the fifth brings the sum to 0.625, past 0.5. Firing again at 10 and not at 9
// shows that the sum restarts from zero and the spare 0.125 is dropped. In the same way a 3 s
// frame covers six periods but fires once. These fractions are exact in binary, so the case where
// sum and period are equal is dependable.
INSTANTIATE_TEST_SUITE_P(
    Periods, TimerFiringTest,
    ::testing::Values(
        // The sum must exceed the period: 4 x 0.125 equals 0.5 and does not fire.
        FiringCase{"OneShotOnFifthFrame", 0.5f, 0.125f, true, 20, {5}},
        FiringCase{"PeriodicEveryFifthFrame", 0.5f, 0.125f, false, 20, {5, 10, 15, 20}},
        FiringCase{"LongFrameFiresOnce", 0.5f, 3.0f, false, 1, {1}},
        FiringCase{"LongFramesFireOncePerFrame", 0.5f, 3.0f, false, 3, {1, 2, 3}},
        FiringCase{"ZeroLengthFramesNeverFire", 0.5f, 0.0f, false, 40, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TimerTest, NotRunningTimerDoesNotAccumulateUntilStarted) {
    Probe probe;
    Timer* timer = Timers().Schedule(0.5f, probe.Callback(), false);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(probe.frames.empty());
    timer->SetRunning(true);
    for (int i = 0; i < 5; ++i)
        Frame();
    // The ten frames before the start count for nothing. Frames 11 to 15 add up to 0.625, so the
    // first firing is on 15.
    EXPECT_THAT(probe.frames, ElementsAre(15));
}

// `setUp` runs once the service is initialised but before the timer is scheduled.
struct ScaleCase {
    const char* name;
    std::function<void()> setUp;
    std::vector<long> firedOn;
};

class TimerScaleTest : public TimerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimerScaleTest, TimersRunOnScaledTime) {
    GetParam().setUp();
    Probe probe;
    Timers().Schedule(0.5f, probe.Callback(), true);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(probe.frames, GetParam().firedOn);
}

// Twelve frames hold two firings at normal speed, as the third would fall on 15. The master switch
// halts every timer, even one that was scheduled as running.
INSTANTIATE_TEST_SUITE_P(
    Scales, TimerScaleTest,
    ::testing::Values(
        ScaleCase{"Normal", [] {}, {5, 10}},
        ScaleCase{"FrozenAtScaleZero", [] { TimeControl::Instance().SetTimeScale(0.0f); }, {}},
        // 0.25 s per frame: 0.5 does not exceed the period, 0.75 does.
        ScaleCase{
            "DoubleSpeed", [] { TimeControl::Instance().ToggleDoubleSpeed(); }, {3, 6, 9, 12}},
        ScaleCase{"MasterSwitchOff", [] { TimerManager::Instance().SetRunning(false); }, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TimerTest, ReschedulingTheSameCallbackRestartsFromZeroWithOneTimer) {
    Probe probe;
    Timers().Schedule(0.5f, probe.Callback(), true);
    Frame();
    Frame();
    Timer* again = Timers().Schedule(0.5f, probe.Callback(), true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurTime(), 0.0f);
    // Objects in the pool minus idle ones gives those in use. One means that the replaced timer
    // went back and was not left behind.
    EXPECT_EQ(Timers().Pool().CurObjCount() - Timers().Pool().IdleObjCount(), 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    // Frames 1 and 2 were lost with the old timer. Counting from frame 3, the sum passes 0.5 on
    // frame 7, then on 12.
    EXPECT_THAT(probe.frames, ElementsAre(7, 12));
}

TEST_F(TimerTest, ReschedulingReturnsTheOldTimerToThePoolReset) {
    Probe earlier;
    Probe probe;
    Timers().Schedule(0.5f, earlier.Callback(), true);
    Timer* old = Timers().Schedule(0.5f, probe.Callback(), 4, true);
    Frame();
    // The first idle timer in creation order is rented next, so the replacement is another
    // object and the old one stays visible in the pool.
    Timers().Dispose(earlier.Callback());
    Timer* replacement = Timers().Schedule(0.3f, probe.Callback(), true);
    ASSERT_NE(replacement, old);
    // `old` can still be read because giving it back only marks it idle; a pool of two objects is
    // far too small to shrink. Its group of 4 must be back at 0 too, or the next user of the
    // object would inherit it.
    EXPECT_TRUE(Timers().Pool().CheckObjectStatus(Timers().Pool().KeyOf(old)));
    EXPECT_FALSE(old->onTimerTick);
    EXPECT_FALSE(old->Running());
    EXPECT_EQ(old->CurTime(), 0.0f);
    EXPECT_EQ(old->GroupId(), 0);
    EXPECT_EQ(replacement->GroupId(), 0);
    EXPECT_EQ(replacement->CurTime(), 0.0f);
}

TEST_F(TimerTest, SeparateClosuresRunSideBySideWhileBoundCallbacksReplaceEachOther) {
    int closureFires = 0;
    auto body = [&closureFires](Timer&) { ++closureFires; };
    // Each Closure call makes a callback with an identity of its own, even from the same body, so
    // both timers live. The two bound callbacks below compare equal, so the second Schedule
    // replaces the first timer.
    Timers().Schedule(0.5f, TimerTickCallback::Closure(body), true);
    Timers().Schedule(0.5f, TimerTickCallback::Closure(body), true);

    Probe probe;
    Timers().Schedule(0.5f, TimerTickCallback(&probe, &Probe::Tick), true);
    Timers().Schedule(0.5f, TimerTickCallback(&probe, &Probe::Tick), true);

    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(closureFires, 2);
    EXPECT_EQ(probe.frames.size(), 1u);
}

// Records the order timers fire in within each frame.
struct OrderLog {
    std::vector<std::string> fired;
    // Name and action are copied into the closure, but the log is reached through `this`, so it
    // must outlive the last pass that runs the callback. The name is recorded before the action,
    // which keeps the order right when the action disposes other timers.
    TimerTickCallback Named(const std::string& name, std::function<void()> action = {}) {
        return TimerTickCallback::Closure([this, name, action](Timer&) {
            fired.push_back(name);
            if (action)
                action();
        });
    }
};

TEST_F(TimerTest, DisposingDuringThePassSkipsNoSurvivorAndRunsNoDisposedTimer) {
    OrderLog log;
    TimerTickCallback t0 = log.Named("t0");
    // Built ahead of t1 because t1's action refers to it. The loop below still schedules in the
    // order t0, t1, t2, t3.
    TimerTickCallback t2 = log.Named("t2");
    TimerTickCallback t1 = log.Named("t1", [&] {
        Timers().Dispose(t0);  // already advanced this frame
        Timers().Dispose(t2);  // not yet advanced
    });
    TimerTickCallback t3 = log.Named("t3");
    // A period of 0.1 is shorter than one 0.125 s frame, so a timer that is reached fires on every
    // pass.
    for (const auto& callback : {t0, t1, t2, t3})
        Timers().Schedule(0.1f, callback, true);

    Frame();
    // t0 had its turn before it was disposed, t2 loses its turn, and t3 must not be passed over
    // when entries vanish ahead of it.
    EXPECT_THAT(log.fired, ElementsAre("t0", "t1", "t3"));
    log.fired.clear();
    Frame();
    EXPECT_THAT(log.fired, ElementsAre("t1", "t3"));
}

TEST_F(TimerTest, OneShotDisposingItselfLeavesTheNextTimerAdvancing) {
    Probe first;
    first.disposeSelf = true;
    Probe second;
    Timers().Schedule(0.1f, first.Callback(), true);
    Timers().Schedule(0.1f, second.Callback(), true);
    Frame();
    Frame();
    EXPECT_THAT(first.frames, ElementsAre(1));
    // Frame 1 would be missing here if the first timer's removal moved the second into a position
    // the pass had already visited.
    EXPECT_THAT(second.frames, ElementsAre(1, 2));
    EXPECT_FALSE(Timers().Contains(first.Callback()));
}

TEST_F(TimerTest, TimerScheduledInsideACallbackFirstAdvancesNextFrame) {
    Probe next;
    Probe starter;
    starter.disposeSelf = true;
    // The game's chain: dispose your own timer, then schedule the next step (which gets the
    // recycled timer and the freed registry slot).
    starter.extra = [&](Timer&) { Timers().Schedule(0.1f, next.Callback(), true); };
    Timers().Schedule(0.1f, starter.Callback(), true);
    Frame();
    // One frame is enough to exceed 0.1, so an empty list proves that the running pass did not
    // advance the new timer.
    EXPECT_TRUE(next.frames.empty());
    Frame();
    EXPECT_THAT(next.frames, ElementsAre(2));
}

TEST_F(TimerTest, ThrowingCallbackIsLoggedStoppedAndStaysRegistered) {
    eng::LogCapture capture;
    int throws = 0;
    auto failing = TimerTickCallback::Closure([&throws](Timer&) {
        ++throws;
        throw std::runtime_error("card vanished");
    });
    Probe bystander;
    Timer* timer = Timers().Schedule(0.1f, failing, true);
    Timers().Schedule(0.1f, bystander.Callback(), true);

    Frame();
    EXPECT_THAT(capture.Texts(eng::LogLevel::Exception), ElementsAre("card vanished"));
    EXPECT_THAT(capture.Texts(eng::LogLevel::Error), ElementsAre("Timer stopped"));
    // The timer is stopped, not disposed: it keeps its registry entry, with its sum cleared, and
    // would have to be started or scheduled again to fire. The exception does not leave the pass
    // either, so the bystander behind it fires in all three frames.
    EXPECT_TRUE(Timers().Contains(failing));
    EXPECT_FALSE(timer->Running());
    EXPECT_EQ(timer->CurTime(), 0.0f);

    Frame();
    Frame();
    EXPECT_EQ(throws, 1);
    EXPECT_THAT(bystander.frames, ElementsAre(1, 2, 3));
}

TEST_F(TimerTest, ThrowAfterReschedulingItselfLeavesTheNewTimerRunning) {
    eng::LogCapture capture;
    int fires = 0;
    // Declared before it is assigned because the closure captures it by reference and uses it as
    // its own key while running.
    TimerTickCallback self;
    self = TimerTickCallback::Closure([&](Timer&) {
        ++fires;
        // This makes the pool's only timer idle, so the Schedule below gets the same object back.
        // Handling of the throw must therefore tell the old run from the new one: stopping
        // whatever the pointer refers to would silence the new timer and leave `fires` at 1.
        Timers().Dispose(self);
        Timers().Schedule(0.1f, self, true);
        throw std::runtime_error("after reschedule");
    });
    Timers().Schedule(0.1f, self, true);
    Frame();
    Frame();
    EXPECT_EQ(fires, 2);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2);
}

TEST_F(TimerTest, ClosureStateSurvivesDisposingItsOwnTimer) {
    auto shared = std::make_shared<std::string>("still here");
    std::string seen;
    auto callback = TimerTickCallback::Closure([shared, &seen](Timer& timer) {
        TimerManager::Instance().Dispose(timer.onTimerTick);
        seen = *shared;
    });
    Timers().Schedule(0.1f, callback, true);
    // With the test's own callback and pointer gone, the service holds the last references. If
    // disposing the timer destroyed the closure while it ran, `*shared` would be read after its
    // release.
    callback = nullptr;
    shared.reset();
    Frame();
    EXPECT_EQ(seen, "still here");
}

TEST_F(TimerTest, RegistryReusesTheMostRecentlyFreedSlotFirst) {
    OrderLog log;
    std::vector<TimerTickCallback> callbacks;
    for (const char* name : {"a", "b", "c", "d"}) {
        callbacks.push_back(log.Named(name));
        Timers().Schedule(0.1f, callbacks.back(), true);
    }
    Timers().Dispose(callbacks[1]);
    Timers().Dispose(callbacks[2]);
    Timers().Schedule(0.1f, log.Named("e"), true);  // takes c's place
    Timers().Schedule(0.1f, log.Named("f"), true);  // takes b's place
    Timers().Schedule(0.1f, log.Named("g"), true);  // appended
    Frame();
    // The pass goes by registry slot, not by time of scheduling. The slot freed last is filled
    // first, so e sits in slot 2 and f in slot 1, and f fires ahead of e although it was scheduled
    // later.
    EXPECT_THAT(log.fired, ElementsAre("a", "f", "e", "d", "g"));
}

TEST_F(TimerTest, NamesKeepCountingAcrossReuse) {
    Probe probe;
    Timer* first = Timers().Schedule(0.5f, probe.Callback(), true);
    EXPECT_EQ(first->Name(), "Timer-1");
    Timers().Dispose(probe.Callback());
    Timer* recycled = Timers().Schedule(0.5f, probe.Callback(), true);
    // Same object, new name: the number goes up each time a timer is handed out, not when one is
    // constructed, and CreateTimer draws from the same count.
    EXPECT_EQ(recycled, first);
    EXPECT_EQ(recycled->Name(), "Timer-2");
    EXPECT_EQ(Timers().CreateTimer(1.0f)->Name(), "Timer-3");
}

TEST_F(TimerTest, GroupOperationsSeeOnlyTimersOfTheLastPass) {
    eng::LogCapture capture;
    Probe plain;
    Probe grouped;
    Probe late;
    Timers().Schedule(0.1f, plain.Callback(), true);
    Timers().Schedule(0.1f, grouped.Callback(), 7, true);
    // The lookup uses the list gathered by the last pass, so before the first frame even a
    // registered timer is not found.
    EXPECT_EQ(Timers().GetTimerByName("Timer-2"), nullptr);
    Frame();
    Timers().Schedule(0.1f, late.Callback(), true);  // not on the pass list yet

    EXPECT_NE(Timers().GetTimerByName("Timer-2"), nullptr);
    EXPECT_EQ(Timers().GetTimerByName("Timer-3"), nullptr);
    // Takes only timers of group 0 that were on the last pass. `grouped` survives through its
    // group 7, `late` because no pass has seen it yet.
    Timers().DisposeAllTimer();
    EXPECT_FALSE(Timers().Contains(plain.Callback()));
    EXPECT_TRUE(Timers().Contains(grouped.Callback()));
    EXPECT_TRUE(Timers().Contains(late.Callback()));
    EXPECT_THAT(
        capture.Texts(eng::LogLevel::Message),
        ElementsAre("====================DisposeAllTimer  Begin================================",
                    "====================DisposeAllTimer  End================================"));

    Timers().PauseTimerByGroup(7);
    Frame();
    // A paused timer still goes on the pass list, otherwise this call could not find it after
    // frame 2. It misses that frame only and fires again on 3.
    Timers().ContinueTimerByGroup(7);
    Frame();
    EXPECT_THAT(grouped.frames, ElementsAre(1, 3));
    EXPECT_THAT(late.frames, ElementsAre(2, 3));
}

TEST_F(TimerTest, DisposeByGroupWarnsAboutATimerItCannotDisposeAndGoesOn) {
    eng::LogCapture capture;
    Probe lost;
    Probe kept;
    Timer* orphan = Timers().Schedule(0.5f, lost.Callback(), 3, true);
    Timers().Schedule(0.5f, kept.Callback(), 3, true);
    Frame();
    // Without its callback the timer has lost its registry key, but it is still on the list of the
    // last pass. DisposeByGroup therefore reaches it, fails to dispose it, logs that and carries
    // on to `kept`.
    orphan->onTimerTick = nullptr;
    Timers().DisposeByGroup(3);
    EXPECT_THAT(capture.Texts(eng::LogLevel::Warning),
                ElementsAre("Dispose Timer ByGroup id : 3 timerName : Timer-1"));
    EXPECT_FALSE(Timers().Contains(kept.Callback()));
}

TEST_F(TimerTest, DebugAllTimerListsNamesAndCountsPerGroup) {
    Probe a, b, c;
    Timers().Schedule(0.5f, a.Callback(), true);
    Timers().Schedule(0.5f, b.Callback(), 2, true);
    Timers().Schedule(0.5f, c.Callback(), true);
    eng::LogCapture capture;
    // No frame has run, so unlike the group calls this one sees timers that no pass has visited.
    Timers().DebugAllTimer();
    EXPECT_THAT(
        capture.Texts(eng::LogLevel::Message),
        ElementsAre("====================DebugAllTimer  Begin================================",
                    "Timer-1", "Timer-2", "Timer-3", "timeGroup[0] : 2\ntimeGroup[2] : 1\n",
                    "====================DebugAllTimer  End================================"));
}

TEST_F(TimerTest, DisposeReportsWhetherSomethingWasDisposed) {
    Probe probe;
    EXPECT_FALSE(Timers().Dispose(probe.Callback()));
    // An empty callback and a null pointer are ordinary "nothing disposed" answers, so callers
    // need not check first.
    EXPECT_FALSE(Timers().Dispose(TimerTickCallback{}));
    EXPECT_FALSE(Timers().Dispose(static_cast<Timer*>(nullptr)));
    Timer* timer = Timers().Schedule(0.5f, probe.Callback(), true);
    EXPECT_TRUE(Timers().Dispose(timer));
    // The object is idle in the pool by now; a second dispose through the same pointer must report
    // false and not give it back again.
    EXPECT_FALSE(Timers().Dispose(timer));
    EXPECT_FALSE(Timers().Contains(probe.Callback()));
}

TEST_F(TimerTest, CreatedTimersNeverAdvanceAndDisposingOneLeavesTheScheduledTimerAlone) {
    Probe probe;
    Timers().Schedule(0.1f, probe.Callback(), true);
    // CreateTimer rents from the pool but does not register the timer, so no pass reaches it, even
    // when it is running. It shares its callback with the scheduled timer on purpose for the
    // dispose below.
    Timer* created = Timers().CreateTimer(0.1f, probe.Callback(), 0);
    ASSERT_NE(created, nullptr);
    created->SetRunning(true);
    Frame();
    EXPECT_THAT(probe.frames, ElementsAre(1));

    // Disposing by pointer must take this very object. Going by the callback alone would remove
    // the scheduled timer, which is registered under the same key.
    EXPECT_TRUE(Timers().Dispose(created));
    EXPECT_TRUE(Timers().Contains(probe.Callback()));
    EXPECT_EQ(Timers().Pool().IdleObjCount(), 1);
}

TEST_F(TimerTest, DestoryDisposesItsOwnTimer) {
    Probe probe;
    Timer* timer = Timers().Schedule(0.5f, probe.Callback(), true);
    timer->Destory();
    EXPECT_FALSE(Timers().Contains(probe.Callback()));
    EXPECT_TRUE(Timers().Pool().CheckObjectStatus(Timers().Pool().KeyOf(timer)));
}

TEST(TimerServiceInit, ScheduleBeforeInitFailsWithAnError) {
    // Uses TEST without the fixture, whose SetUp would call Init. The reset leaves a service that
    // has not been initialised, and the one at the end cleans up in place of TearDown.
    TimerManager::ResetInstance();
    eng::LogCapture capture;
    Probe probe;
    EXPECT_EQ(TimerManager::Instance().Schedule(0.5f, probe.Callback(), true), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring(eng::LogLevel::Error, "not initialised"));
    EXPECT_FALSE(TimerManager::Instance().Contains(probe.Callback()));
    EXPECT_TRUE(TimerManager::Instance().Init());
    // Calling Init again is allowed and reports success as well.
    EXPECT_TRUE(TimerManager::Instance().Init());
    EXPECT_NE(TimerManager::Instance().Schedule(0.5f, probe.Callback(), true), nullptr);
    TimerManager::ResetInstance();
}

// Schedules `count` one-shot closures; returns their callbacks.
std::vector<TimerTickCallback> ScheduleMany(int count) {
    std::vector<TimerTickCallback> callbacks;
    for (int i = 0; i < count; ++i) {
        // A new closure per turn gives `count` distinct keys; one shared callback would keep
        // replacing a single timer. Callers need the returned keys to dispose the timers one by
        // one.
        callbacks.push_back(TimerTickCallback::Closure([](Timer&) {}));
        TimerManager::Instance().Schedule(1.0f, callbacks.back(), true);
    }
    return callbacks;
}

TEST_F(TimerTest, PoolStartsEmptyWithTheTimerFigures) {
    const auto& pool = Timers().Pool();
    EXPECT_EQ(pool.MinObjCount(), 20);
    EXPECT_EQ(pool.MaxObjCount(), 512);
    EXPECT_EQ(pool.ShrinkPoint(), 19);
    // Init sets the limits but creates nothing; timers are constructed as they are asked for.
    EXPECT_EQ(pool.CurObjCount(), 0);
}

TEST_F(TimerTest, PoolShrinksToTwentyOnceUseFallsBelowNineteenAfterGrowingPast266) {
    auto callbacks = ScheduleMany(300);
    EXPECT_EQ(Timers().Pool().CurObjCount(), 300);
    while (callbacks.size() > 19) {
        Timers().Dispose(callbacks.back());
        callbacks.pop_back();
    }
    // 19 timers in use is not below the shrink point of 19, so all 300 objects are still there.
    // The next dispose leaves 18 in use and cuts the pool to 20, which makes 2 idle.
    EXPECT_EQ(Timers().Pool().CurObjCount(), 300);
    Timers().Dispose(callbacks.back());
    callbacks.pop_back();
    EXPECT_EQ(Timers().Pool().CurObjCount(), 20);
    EXPECT_EQ(Timers().Pool().IdleObjCount(), 2);
    // The survivors' timers are untouched by the shrink.
    for (int i = 0; i < 2; ++i)
        Frame(0.6f);
    // Two frames of 0.6 s exceed the 1 s period, so the 18 survivors have been advanced and fired
    // after the shrink, and must still be registered.
    for (const auto& callback : callbacks)
        EXPECT_TRUE(Timers().Contains(callback));
}

TEST_F(TimerTest, TimerFreedByAShrinkInsideItsOwnCallbackIsNotTouchedAgain) {
    eng::LogCapture capture;
    auto failing = TimerTickCallback::Closure([](Timer& timer) {
        // This dispose sets off the shrink, so `timer` refers to a destroyed object once it
        // returns. Neither the closure nor the code that handles the throw may touch it again.
        TimerManager::Instance().Dispose(timer.onTimerTick);
        throw std::runtime_error("after dispose");
    });
    // Scheduled first so that its timer is the oldest object in the pool, and with that the first
    // one a shrink takes.
    Timers().Schedule(0.1f, failing, true);
    auto others = ScheduleMany(299);
    // 19 timers in use out of 300: the callback's own dispose starts the shrink, which frees
    // its timer first (the first idle one in creation order).
    while (others.size() > 18) {
        Timers().Dispose(others.back());
        others.pop_back();
    }
    ASSERT_EQ(Timers().Pool().CurObjCount(), 300);
    Frame();
    EXPECT_EQ(Timers().Pool().CurObjCount(), 20);
    EXPECT_THAT(capture.Texts(eng::LogLevel::Error), ElementsAre("Timer stopped"));
    EXPECT_FALSE(Timers().Contains(failing));
}

TEST_F(TimerTest, PoolOf266NeverShrinks) {
    // The pool must hold more than 266 objects to shrink, the midpoint of its limits: (20 + 512) /
    // 2. At exactly 266 nothing is freed, even with every timer idle.
    auto callbacks = ScheduleMany(266);
    for (const auto& callback : callbacks)
        Timers().Dispose(callback);
    EXPECT_EQ(Timers().Pool().CurObjCount(), 266);
    EXPECT_EQ(Timers().Pool().IdleObjCount(), 266);
}

TEST_F(TimerTest, ScheduleBeyond512FailsSafelyAndNamesTheCallback) {
    // Uses up the whole pool, so the next Schedule under a new callback finds no timer to rent.
    auto callbacks = ScheduleMany(TimerManager::Max);
    Probe probe;
    eng::LogCapture capture;
    Timer* none = Timers().Schedule(0.5f, probe.Callback(), true);
    EXPECT_EQ(none, nullptr);
    const auto errors = capture.Texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("All 512 timers are in use"));
    char target[32];
    // The error names the callback by the address of its bound object, so the expected text is
    // made from the probe's own address with %p.
    std::snprintf(target, sizeof(target), "%p", static_cast<const void*>(&probe));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(target));
    EXPECT_FALSE(Timers().Contains(probe.Callback()));
    // The null result of a failed Schedule can go straight to Dispose, and the callback was not
    // left registered without a timer.
    EXPECT_FALSE(Timers().Dispose(none));
    EXPECT_FALSE(Timers().Dispose(probe.Callback()));
    EXPECT_EQ(Timers().CreateTimer(1.0f), nullptr);

    // A registered callback can still be rescheduled: its own timer is freed first.
    EXPECT_NE(Timers().Schedule(0.5f, callbacks.front(), true), nullptr);
    // The count stays at 512 because the new schedule took over the object that had just been
    // freed.
    EXPECT_EQ(Timers().Pool().CurObjCount(), TimerManager::Max);
}

}  // namespace
}  // namespace game::testing
