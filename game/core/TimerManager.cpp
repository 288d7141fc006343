/*
 * Runs the timers of the game from a registry of slots, a map from callback to slot, and a pool
 * that owns the timer objects. Schedule rents a timer and registers it; each OnUpdate pass copies
 * the registered timers into a list and advances them in slot order. Callbacks may schedule and
 * dispose during the pass: disposal also edits the list and its cursor, while a new timer waits
 * for the next pass. Init must come first, as renting fails without it.
 */
#include "game/core/TimerManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// A readable identity of a callback for log lines: its bound object, else its kind.
std::string Describe(const TimerTickCallback& callback) {
    if (!callback)
        return "none";
    if (!callback.Target())
        return "unbound function or closure";
    char text[32];
    // A longer text would be cut to fit the buffer, never written past it.
    std::snprintf(text, sizeof(text), "object %p", callback.Target());
    return text;
}

}  // namespace

bool TimerManager::Init() {
    if (inited)
        return true;
    mEventPool.Initialize(20, Max);
    // Reserving for Max timers up front spares the registry, map and pass list from growing during
    // play.
    registrations_.reserve(Max);
    timerMapping.reserve(Max);
    tempListTimer.reserve(Max);
    inited = true;
    return true;
}

Timer* TimerManager::Schedule(float durationSecond, TimerTickCallback callback, bool isRunning) {
    return Schedule(durationSecond, std::move(callback), 0, isRunning);
}

Timer* TimerManager::Schedule(float durationSecond, TimerTickCallback callback, int groupId,
                              bool isRunning) {
    if (!inited) {
        eng::Log::Error(
            "TimerManager.Schedule failed! The timer service is not initialised. "
            "Callback: [" +
            Describe(callback) + "]");
        return nullptr;
    }
    if (!callback) {
        eng::Log::Error("TimerManager.Schedule failed! No callback.");
        return nullptr;
    }
    // The old timer goes back before the new one is rented, so rescheduling does not need a second
    // free timer. It also clears the map entry, which Register relies on because emplace would
    // leave an existing key unchanged.
    Dispose(callback);
    Timer* timer = RentTimer(durationSecond, callback, groupId, "Schedule");
    if (!timer)
        return nullptr;
    Register(callback, timer);
    timer->SetRunning(isRunning);
    // A timer scheduled between passes has to announce its due time now, as the next pass may
    // otherwise come too late.
    TellFrameDemand();
    return timer;
}

Timer* TimerManager::CreateTimer(float time) {
    return CreateTimer(time, nullptr, 0);
}

Timer* TimerManager::CreateTimer(float time, TimerTickCallback callback, int groupId) {
    if (!inited) {
        eng::Log::Error("TimerManager.CreateTimer failed! The timer service is not initialised.");
        return nullptr;
    }
    return RentTimer(time, std::move(callback), groupId, "CreateTimer");
}

Timer* TimerManager::RentTimer(float period, TimerTickCallback callback, int groupId,
                               std::string_view operation) {
    // The timer is not registered here. Schedule does that next, while CreateTimer hands it out as
    // it is, so no pass ever reaches it.
    Timer* timer = mEventPool.RentObject();
    if (!timer) {
        eng::Log::Error("TimerManager." + std::string(operation) + " failed! All " +
                        std::to_string(Max) + " timers are in use. Callback: [" +
                        Describe(callback) + "]");
        return nullptr;
    }
    timer->SetTriggerTime(period);
    timer->onTimerTick = std::move(callback);
    timer->SetGroupId(groupId);
    timer->TakeNextName();
    return timer;
}

void TimerManager::Register(const TimerTickCallback& callback, Timer* timer) {
    // Free slots form a stack through nextFree. If slots 0, 1 and 2 are taken and 1 and then 0 are
    // freed, the next registrations get 0, then 1, then a new slot 3.
    int slot = freeSlot_;
    if (slot >= 0) {
        freeSlot_ = registrations_[slot].nextFree;
    } else {
        slot = static_cast<int>(registrations_.size());
        registrations_.emplace_back();
    }
    registrations_[slot] = Registration{callback, timer, -1};
    timerMapping.emplace(callback, slot);
}

void TimerManager::Unregister(int slot) {
    Registration& registration = registrations_[slot];
    // Erase first: the slot's own callback is the map key, and the next line overwrites it.
    timerMapping.erase(registration.callback);
    registration = Registration{nullptr, nullptr, freeSlot_};
    freeSlot_ = slot;
}

bool TimerManager::Dispose(const TimerTickCallback& callback) {
    if (!callback)
        return false;
    const auto found = timerMapping.find(callback);
    if (found == timerMapping.end())
        return false;
    DisposeSlot(found->second);
    return true;
}

void TimerManager::DisposeSlot(int slot) {
    // The pointer must be read before Unregister clears the slot. The timer leaves the pass list
    // before it goes back to the pool, which may free it, so the pass never walks over a dead
    // pointer.
    Timer* timer = registrations_[slot].timer;
    Unregister(slot);
    RemoveFromPass(timer);
    GiveBack(timer);
}

bool TimerManager::Dispose(Timer* timer) {
    if (!timer)
        return false;
    const auto found = timerMapping.find(timer->onTimerTick);
    // The pointer is compared as well, because a timer from CreateTimer can carry the same
    // callback as a registered one, which must then stay. Schedule refuses empty callbacks, so a
    // timer without one matches no slot and goes on to the pool checks.
    if (found != timerMapping.end() && registrations_[found->second].timer == timer) {
        DisposeSlot(found->second);
        return true;
    }
    // A rented timer that is not registered under its callback came from CreateTimer.
    const auto key = mEventPool.KeyOf(timer);
    if (key == 0 || mEventPool.CheckObjectStatus(key))
        return false;
    RemoveFromPass(timer);
    GiveBack(timer);
    return true;
}

void TimerManager::GiveBack(Timer* timer) {
    mEventPool.GiveBackObject(mEventPool.KeyOf(timer));
}

void TimerManager::RemoveFromPass(Timer* timer) {
    const auto found = std::find(tempListTimer.begin(), tempListTimer.end(), timer);
    if (found == tempListTimer.end())
        return;
    // With [A, B, C, D] and C firing at cursor 2, disposing A gives [B, C, D] and cursor 1, still
    // on C. If C disposes itself, the cursor drops to 1 and the loop's increment lands on D. The
    // position is signed because removing the first timer while it fires takes the cursor to -1.
    const std::ptrdiff_t position = found - tempListTimer.begin();
    tempListTimer.erase(found);
    // Keeps the pass on the timer that followed the removed one.
    if (inPass_ && position <= passCursor_)
        --passCursor_;
}

bool TimerManager::Contains(const TimerTickCallback& callback) const {
    return callback && timerMapping.contains(callback);
}

Timer* TimerManager::GetTimerByName(std::string_view timerName) const {
    for (Timer* timer : tempListTimer) {
        if (timer->Name() == timerName)
            return timer;
    }
    return nullptr;
}

void TimerManager::DisposeByGroup(int groupId) {
    for (std::size_t i = 0; i < tempListTimer.size();) {
        Timer* timer = tempListTimer[i];
        if (timer->GroupId() != groupId) {
            ++i;
            continue;
        }
        // A successful disposal removes the timer from this list, so the next one now sits at
        // index i and i must not advance.
        if (Dispose(timer->onTimerTick))
            continue;
        // Reached when the timer's callback is no longer a registered key; stepping over it lets
        // the loop end.
        eng::Log::Warning("Dispose Timer ByGroup id : " + std::to_string(groupId) +
                          " timerName : " + timer->Name());
        ++i;
    }
}

void TimerManager::SetTimerRunningByGroup(int groupId, bool isRunning) {
    for (Timer* timer : tempListTimer) {
        if (timer->GroupId() == groupId)
            timer->SetRunning(isRunning);
    }
    TellFrameDemand();
}

void TimerManager::DisposeAllTimer() {
    eng::Log::Message("====================DisposeAllTimer  Begin================================");
    DisposeByGroup(0);
    eng::Log::Message("====================DisposeAllTimer  End================================");
}

void TimerManager::DebugAllTimer() const {
    eng::Log::Message("====================DebugAllTimer  Begin================================");
    std::vector<std::pair<int, int>> groups;
    // Walks the registry rather than the pass list, so timers scheduled since the last pass are
    // counted too. Groups appear in the order they are first met.
    for (const Registration& registration : registrations_) {
        if (!registration.timer)
            continue;
        eng::Log::Message(registration.timer->Name());
        const int group = registration.timer->GroupId();
        auto counted = std::find_if(groups.begin(), groups.end(),
                                    [group](const auto& entry) { return entry.first == group; });
        if (counted == groups.end())
            groups.emplace_back(group, 1);
        else
            ++counted->second;
    }
    std::string summary;
    for (const auto& [group, count] : groups)
        summary += "timeGroup[" + std::to_string(group) + "] : " + std::to_string(count) + "\n";
    eng::Log::Message(summary);
    eng::Log::Message("====================DebugAllTimer  End================================");
}

void TimerManager::OnUpdate() {
    // A pass started from inside a callback would rebuild the list the outer pass is walking.
    if (!inited || !running || inPass_)
        return;
    // The destructor clears inPass_ however the pass ends, exceptions included; left set, it would
    // block later passes.
    struct PassScope {
        TimerManager& manager;
        explicit PassScope(TimerManager& m) : manager(m) { manager.inPass_ = true; }
        ~PassScope() { manager.inPass_ = false; }
    } scope(*this);
    ++passesBegun_;
    tempListTimer.clear();
    for (const Registration& registration : registrations_) {
        if (registration.timer)
            tempListTimer.push_back(registration.timer);
    }
    // The size is read again at each step because callbacks can shrink the list. A timer disposed
    // before its turn does not fire in this pass.
    for (passCursor_ = 0; passCursor_ < static_cast<std::ptrdiff_t>(tempListTimer.size());
         ++passCursor_) {
        tempListTimer[static_cast<std::size_t>(passCursor_)]->OnUpdate();
    }
    TellFrameDemand();
}

void TimerManager::TellFrameDemand() const {
    if (!inited || !running)
        return;
    // Reading the registry also covers timers scheduled during the pass. A running timer with
    // period 3.0 and 1.2 already summed asks for a frame within 1.8 seconds.
    for (const Registration& registration : registrations_) {
        const Timer* timer = registration.timer;
        // A timer of period 0 is a clock that fires on every frame; its owner tells what it
        // waits for.
        if (timer && timer->Running() && timer->TriggerTime() > 0.0f)
            eng::FrameDemand::Within(timer->TriggerTime() - timer->CurTime());
    }
}

}  // namespace game
