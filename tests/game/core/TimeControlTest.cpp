/*
 * Covers a singleton that puts a double-speed switch over the engine's time scale and turns clock
 * times into Unix milliseconds. The tests set a scale, push frames through the static engine clock
 * and read the times back, so clock and singleton are both reset around each test.
 */
#include "game/core/TimeControl.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Time.h"
#include "game/core/RealTime.h"

namespace game::testing {
namespace {

class TimeControlTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        eng::Time::Reset();
        TimeControl::ResetInstance();
    }
    TimeControl& control = TimeControl::Instance();
};

TEST_F(TimeControlTest, DoubleSpeedDoublesEveryScaleUntilToggledBack) {
    control.SetTimeScale(1.0f);
    control.ToggleDoubleSpeed();
    EXPECT_TRUE(control.DoubleSpeed());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 2.0f);
    // While doubled, the value set is a base: 0.75 reaches the engine as 1.5, and toggling back
    // restores 0.75, not the earlier 1.
    control.SetTimeScale(0.75f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.5f);
    control.ToggleDoubleSpeed();
    EXPECT_FALSE(control.DoubleSpeed());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.75f);
    control.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.5f);
}

TEST_F(TimeControlTest, ScaledAndRealTimesFollowTheEngineClock) {
    control.SetTimeScale(0.0f);
    eng::Time::BeginFrame(0.5f);
    control.SetTimeScale(2.0f);
    eng::Time::BeginFrame(0.25f);
    // The first frame ran at scale 0 and adds nothing; the second adds 0.25 x 2. Real time ignores
    // the scale: 0.5 + 0.25.
    EXPECT_DOUBLE_EQ(control.GetTime(), 0.5);
    EXPECT_FLOAT_EQ(control.GetDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(control.GetRealTime(), 0.75);
    EXPECT_DOUBLE_EQ(RealTime::time(), 0.75);
    EXPECT_FLOAT_EQ(RealTime::deltaTime(), 0.25f);
}

TEST_F(TimeControlTest, UnixAndServerTimes) {
    using namespace std::chrono;
    const auto date = sys_days{year{2020} / 1 / 2} + hours{3};
    EXPECT_EQ(TimeControl::ToUnixTime(date), 1577934000000LL);

    const auto before = TimeControl::ToUnixTime(system_clock::now());
    control.InitializeTimecontrol();
    EXPECT_GE(control.Now(), before);
    // Without a server time, the local Unix time.
    EXPECT_GE(control.NowTime(), before);

    control.SetM_startTime(system_clock::now() - seconds{10});
    control.SetServerStartTime(5000);
    // Server start plus elapsed time: 5000 + 10 x 1000 ms. The upper bound leaves a minute for a
    // slow run.
    EXPECT_GE(control.NowTime(), 15000);
    EXPECT_LT(control.NowTime(), 75000);
}

}  // namespace
}  // namespace game::testing
