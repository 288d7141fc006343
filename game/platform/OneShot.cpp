/*
 * Builds a single delayed call from a repeating timer, whose first tick disposes it and then runs
 * the action.
 */
#include "game/platform/OneShot.h"

#include "game/core/TimerManager.h"

namespace game {

void RunOnce(float seconds, std::function<void()> action) {
    TimerManager::Instance().Schedule(
        seconds, TimerTickCallback::Closure([action = std::move(action)](Timer& timer) {
            TimerManager::Instance().Dispose(&timer);
            action();
        }),
        true);
}

}  // namespace game
