/*
 * Sums scaled frame time and runs a callback when the sum passes the period. The timer manager
 * drives OnUpdate once per pass, and the callback may dispose or reschedule the very timer that is
 * firing. A shared counter, raised on reset and destruction, tells OnUpdate whether the timer is
 * still the one it started with.
 */
#include "game/core/Timer.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/TimerManager.h"

namespace game {

Timer::Timer() : lease_(std::make_shared<std::uint64_t>(0)) {}

Timer::Timer(float period) : Timer() {
    f_TriggerTime = period;
    TakeNextName();
}

Timer::Timer(float period, TimerTickCallback callback) : Timer(period) {
    onTimerTick = std::move(callback);
}

Timer::Timer(float period, TimerTickCallback callback, int groupId)
    : Timer(period, std::move(callback)) {
    _groupId = groupId;
}

Timer::~Timer() {
    ++*lease_;
}

void Timer::TakeNextName() {
    name = "Timer-" + std::to_string(++Seq);
}

void Timer::OnUpdate() {
    if (!b_Tricking)
        return;
    f_CurTime += eng::Time::DeltaTime();
    if (!(f_CurTime > f_TriggerTime))
        return;
    // The overshoot is dropped: with period 1.0 and frames of 0.4, it fires at 1.2 and starts from
    // 0, not 0.2. Clearing comes before the callback because the timer may be gone afterwards.
    f_CurTime = 0.0f;
    if (!onTimerTick)
        return;
    // The callback may dispose this timer, which clears onTimerTick and may even free the timer
    // when the pool shrinks; the copies keep the callback and the lease alive meanwhile.
    const TimerTickCallback callback = onTimerTick;
    const std::shared_ptr<std::uint64_t> lease = lease_;
    const std::uint64_t leaseBefore = *lease;
    auto stopAfterFailure = [&] {
        // A changed count means the timer was given back, and perhaps rented again, so stopping it
        // could halt someone else's timer or touch freed memory.
        if (*lease == leaseBefore)
            Stop();
        eng::Log::Error("Timer stopped");
    };
    try {
        callback(*this);
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
        stopAfterFailure();
    } catch (...) {
        eng::Log::Exception(std::runtime_error("unknown exception"));
        stopAfterFailure();
    }
}

void Timer::Stop() {
    b_Tricking = false;
    f_CurTime = 0.0f;
}

void Timer::Restart() {
    b_Tricking = true;
    f_CurTime = 0.0f;
}

void Timer::ResetTriggerTime(float second) {
    f_TriggerTime = second;
    Restart();
}

void Timer::Destory() {
    // Stop leaves onTimerTick set, which the manager needs to find the registration.
    Stop();
    TimerManager::Instance().Dispose(this);
}

void Timer::Reset() {
    onTimerTick = nullptr;
    b_Tricking = false;
    f_CurTime = 0.0f;
    _groupId = 0;
    ++*lease_;
}

void Timer::Dispose() {
    onTimerTick = nullptr;
    _groupId = 0;
    ++*lease_;
}

}  // namespace game
