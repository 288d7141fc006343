#pragma once

#include <cstdint>

namespace game {

// Starts a fresh run on `stage` from a menu: the start menu and the gold bar close, the fade
// covers the change and, 0.3 s later, the battle's random source starts from `seed` just before
// the battle screen opens, so nothing drawn in between changes the run. The stage select closes
// with it.
void StartRunWithSeed(std::int32_t stage, std::uint32_t seed);

}  // namespace game
