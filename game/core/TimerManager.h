#pragma once

#include <cstdint>

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/app/Singleton.h"
#include "game/core/ObjectPool.h"
#include "game/core/Timer.h"

namespace game {

// The one timer service: timers keyed by their callback, advanced once per frame by the driver
// and recycled through a pool of at most Max timers.
class TimerManager : public Singleton<TimerManager> {
  public:
    static constexpr int Max = 512;

    TimerManager() = default;

    // Sets up the registry and the timer pool; later calls do nothing. Always true.
    bool Init();
    bool IsInited() const { return inited; }

    // Replaces the callback's timer, if any, with a fresh one from 0. Null (and an error line
    // naming the callback) before Init or when all Max timers are in use; nothing is registered.
    Timer* Schedule(float durationSecond, TimerTickCallback callback, bool isRunning);
    Timer* Schedule(float durationSecond, TimerTickCallback callback, int groupId, bool isRunning);
    // A group without a running flag would silently turn into the flag.
    Timer* Schedule(float durationSecond, TimerTickCallback callback, int groupId) = delete;

    // Rents and names a timer without registering it; it never advances. Give it back with
    // Dispose(timer).
    Timer* CreateTimer(float time);
    Timer* CreateTimer(float time, TimerTickCallback callback, int groupId);

    // Unregisters the callback's timer and gives it back to the pool.
    bool Dispose(const TimerTickCallback& callback);
    // Disposes this very timer: registered, or rented by CreateTimer. False for none.
    bool Dispose(Timer* timer);
    bool Contains(const TimerTickCallback& callback) const;

    // These look only at the timers of the last pass, minus those disposed since.
    Timer* GetTimerByName(std::string_view timerName) const;
    void DisposeByGroup(int groupId);
    void PauseTimerByGroup(int groupId) { SetTimerRunningByGroup(groupId, false); }
    void ContinueTimerByGroup(int groupId) { SetTimerRunningByGroup(groupId, true); }
    void SetTimerRunningByGroup(int groupId, bool isRunning);
    void DisposeAllTimer();
    void DebugAllTimer() const;

    // Master switch; while false no timer advances.
    bool IsRunning() const { return running; }
    void SetRunning(bool isRunning) { running = isRunning; }

    // The per-frame pass; the driver calls it once per frame.
    void OnUpdate();
    // A pass is running, and how many passes have begun: what a timer scheduled now would miss.
    bool InPass() const { return inPass_; }
    std::uint64_t PassesBegun() const { return passesBegun_; }

    const ObjectPool<Timer>& Pool() const { return mEventPool; }

  private:
    // A registry slot; a free slot has no timer and links to the next free one.
    struct Registration {
        TimerTickCallback callback;
        Timer* timer = nullptr;
        int nextFree = -1;
    };

    Timer* RentTimer(float period, TimerTickCallback callback, int groupId,
                     std::string_view operation);
    void Register(const TimerTickCallback& callback, Timer* timer);
    void Unregister(int slot);
    void DisposeSlot(int slot);
    void RemoveFromPass(Timer* timer);
    void GiveBack(Timer* timer);
    // Tells eng::FrameDemand when the running timers fire next.
    void TellFrameDemand() const;

    ObjectPool<Timer> mEventPool;
    // The registry: slots in registration order, a new registration reusing the most recently
    // freed slot; the map finds a callback's slot.
    std::vector<Registration> registrations_;
    int freeSlot_ = -1;
    std::unordered_map<TimerTickCallback, int> timerMapping;
    // The pass list; its storage is kept from frame to frame.
    std::vector<Timer*> tempListTimer;
    // Position of the timer being advanced while a pass runs.
    std::ptrdiff_t passCursor_ = 0;
    bool inPass_ = false;
    std::uint64_t passesBegun_ = 0;
    bool inited = false;
    bool running = true;
};

}  // namespace game
