#pragma once

namespace game {

class HeroConfig;

// The unlock rule stages, heroes and skills share: type 1 wants stage `lockvalue` owned with a
// best score of at least `lockvalue1`, type 2 wants `lockvalue` achievements reached.
bool MeetsUnlockRule(const HeroConfig& row);

}  // namespace game
