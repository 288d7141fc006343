#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/TimeControl.h"
#include "game/core/Timer.h"
#include "game/core/TimerManager.h"

namespace game::testing {

// A fresh, initialised timer service and engine clock for each test.
class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAll();
        Timers().Init();
    }
    void TearDown() override { ResetAll(); }

    static TimerManager& Timers() { return TimerManager::Instance(); }

    // One engine frame of `seconds`, then the timer pass, as the driver runs it.
    static void Frame(float seconds = 0.125f) {
        eng::Time::BeginFrame(seconds);
        Timers().OnUpdate();
    }

  private:
    static void ResetAll() {
        TimerManager::ResetInstance();
        TimeControl::ResetInstance();
        eng::Time::Reset();
        Timer::Seq = 0;
        ObjectPool<Timer>::notUsePool = false;
    }
};

}  // namespace game::testing
