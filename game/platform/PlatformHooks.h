#pragma once

#include <functional>

namespace game {

// Where a finished reward video goes, by who asked for it. Each screen that offers a video sets
// its own hook; a reward whose hook is missing is reported in the log.
struct PlatformHooks {
    // Video type 1: the end-of-run revive (the battle's end screen).
    std::function<void()> onReviveReward;
    // Video type 2: the gold video offer.
    std::function<void()> onGoldReward;
    // Any other type: the hero unlock.
    std::function<void()> onHeroReward;

    static PlatformHooks& Current();
    static void Reset();
};

}  // namespace game
