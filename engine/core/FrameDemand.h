#pragma once

#include <optional>

namespace eng {

// How soon the game next needs a frame, for a front end that may leave out the frames in
// between (the headless bot). Whatever waits on time tells it during a frame; what tells
// nothing is taken to stay as it is until something else changes. World::Step clears it as a
// frame begins, so a front end reads what the last frame and its hooks told.
class FrameDemand {
  public:
    // The very next frame is needed: something moves every frame or input is about to act.
    static void Now();
    // A frame is needed once `seconds` of scaled game time have passed; a stopped clock
    // (time scale 0) never gets there.
    static void Within(double seconds);
    // The same in unscaled seconds.
    static void WithinUnscaled(double seconds);
    // Unscaled seconds from now to the earliest need told since the last Clear (0 for Now);
    // nothing when nothing waits.
    static std::optional<double> Soonest();
    static void Clear();
};

}  // namespace eng
