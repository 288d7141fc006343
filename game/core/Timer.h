#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "game/core/IPooledObjSupporter.h"

namespace game {

class Timer;

// Identity is (object, method) for bound callbacks and unique for closures: the timer registry
// is keyed by it, so scheduling the same bound callback again replaces its timer.
using TimerTickCallback = eng::Callback<void(Timer&)>;

// A periodic callback on scaled game time. It fires on the first frame in which the time summed
// since it started exceeds its period, at most once per frame, and then starts again from 0.
class Timer : public IPooledObjSupporter {
  public:
    // The last sequence number used in a timer name; the first name ends in 1.
    static inline int Seq = 0;

    // Unnamed, period 0, group 0: the form the pool builds.
    Timer();
    explicit Timer(float period);
    Timer(float period, TimerTickCallback callback);
    Timer(float period, TimerTickCallback callback, int groupId);
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Running() const { return b_Tricking; }
    void SetRunning(bool running) { b_Tricking = running; }
    float TriggerTime() const { return f_TriggerTime; }
    void SetTriggerTime(float seconds) { f_TriggerTime = seconds; }
    float CurTime() const { return f_CurTime; }
    const std::string& Name() const { return name; }
    void SetName(std::string timerName) { name = std::move(timerName); }
    int GroupId() const { return _groupId; }
    void SetGroupId(int groupId) { _groupId = groupId; }

    // Takes the next sequence number and names the timer "Timer-<n>".
    void TakeNextName();

    // Advances by one frame of scaled time and fires when the period is exceeded.
    void OnUpdate();
    void Stop();
    void Restart();
    void ResetTriggerTime(float second);
    // Stops the timer and disposes it in the timer service.
    void Destory();

    // Back to the idle state: no callback, not running, no time accumulated, group 0.
    void Reset() override;
    // Called when the pool destroys the timer.
    virtual void Dispose();

    std::string ToString() const { return name; }

    TimerTickCallback onTimerTick;

  private:
    bool b_Tricking = false;
    float f_CurTime = 0.0f;
    float f_TriggerTime = 0.0f;
    int _groupId = 0;
    std::string name;
    // Changes whenever the timer is reset or destroyed, so a firing can tell afterwards whether
    // its callback gave the timer away; shared so it stays readable after the timer is gone.
    std::shared_ptr<std::uint64_t> lease_;
};

}  // namespace game
