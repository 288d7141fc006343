#pragma once

#include <functional>

namespace eng {
class Node;
}

namespace game {

// Calls the battle makes into pieces built elsewhere; each is set by the layer that owns it.
struct BattleHooks {
    // Asks the platform for the reward video that revives the hero; the reward arrives as
    // BattleEndUI::AdAward.
    static inline std::function<void()> showReviveVideo;
    // Opens the tutorial over a new player's first run.
    static inline std::function<void()> openTeach;
    // Starts the tutorial's steps over a copy of the hero card.
    static inline std::function<void(eng::Node* heroCard)> startTeach;
};

}  // namespace game
