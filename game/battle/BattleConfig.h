#pragma once

namespace game {

// Battle constants shared with the player data and the menus.
struct BattleConfig {
    // Gold changed; payload: the gold added (int), or none when gold was spent.
    static constexpr int GoldChange_event = 10001;
    // The hero's weapon state was redrawn; payload: int 1 armed, 0 unarmed.
    static constexpr int Equip_change_event = 10002;
};

}  // namespace game
