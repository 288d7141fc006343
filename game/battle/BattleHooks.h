#pragma once

#include <functional>

namespace game {

// Calls the battle makes into pieces built elsewhere; each is set by the layer that owns it.
struct BattleHooks {
    // Asks the platform for the reward video that revives the hero; the reward arrives as
    // BattleEndUI::AdAward.
    static inline std::function<void()> showReviveVideo;
};

}  // namespace game
