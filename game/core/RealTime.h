#pragma once

#include "engine/core/Time.h"

namespace game {

// Unscaled time, for what must run on while the game is slowed or frozen.
struct RealTime {
    // Unscaled seconds since the app started.
    static double time() { return eng::Time::RealtimeSinceStartup(); }
    // Unscaled duration of the last frame.
    static float deltaTime() { return eng::Time::UnscaledDeltaTime(); }
};

}  // namespace game
