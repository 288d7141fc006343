#pragma once

#include <string>

#include "game/player/RunFile.h"

namespace game {

// The run an interrupted session left, read once at the first start menu; nothing when none
// (a damaged file is kept aside and its notice is added to `notice`).
std::optional<InterruptedRun> TakeInterruptedRun(std::string& notice);

// Asks over the start menu whether to resume `run` where it stood; declining books it as
// given up.
void OfferInterruptedRun(InterruptedRun run);

}  // namespace game
