/*
 * Holds the one shared set of reward hooks; Reset leaves every hook empty.
 */
#include "game/platform/PlatformHooks.h"

namespace game {

PlatformHooks& PlatformHooks::Current() {
    static PlatformHooks hooks;
    return hooks;
}

void PlatformHooks::Reset() {
    Current() = PlatformHooks{};
}

}  // namespace game
