#pragma once

#include <array>
#include <cstdint>

namespace game {

// Battle constants shared with the player data and the menus.
struct BattleConfig {
    // Seconds a picked card takes to shrink away.
    static constexpr float DieCardScaleEffectTime = 0.3f;
    // Gold changed; payload: the gold added (int), or none when gold was spent.
    static constexpr int GoldChange_event = 10001;
    // The hero's weapon state was redrawn; payload: int 1 armed, 0 unarmed.
    static constexpr int Equip_change_event = 10002;
    static constexpr int heroMaxLevel = 15;
    static constexpr std::array<std::int32_t, 24> heroLevelUpGold{
        100,   1000,  2000,  3000,  4000,  5000,  6000,  7000,  8000,  9000,  10000, 15000,
        20000, 25000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000};
    static constexpr std::array<std::int32_t, 16> SkillLevelUpGold{
        100,   1000,  2000,  4000,  6000,  8000,  10000, 20000,
        30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000};
};

}  // namespace game
