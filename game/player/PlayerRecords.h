#pragma once

#include <cstdint>

#include "game/tables/TableTypes.h"

namespace game {

// A hero the player owns.
struct HeroData {
    std::int32_t ID = 0;
    // 1 to 15.
    std::int32_t Level = 1;
    // Best run score with this hero.
    std::int32_t Score = 0;
    // The hero's special ability, the `skill_type` of its row; 0 when the row is missing.
    std::int32_t SkillType = 0;

    // A new hero of that id, its ability taken from the entity table.
    static HeroData Make(std::int32_t id, std::int32_t level, std::int32_t score);

    // The hero's row of the entity table, or null.
    const HeroConfig* GetConfig() const;
    // Keeps the better score.
    void SetScore(std::int32_t score);
    // Health at level 1 plus the health per level for each level above 1; a missing row or
    // value counts as 0 and the result saturates at the int32 range.
    std::int32_t GetMaxHp() const;

    bool operator==(const HeroData&) const = default;
};

// A stage the player has unlocked.
struct StageData {
    std::int32_t ID = 0;
    // Best score on the stage; 0 when just unlocked.
    std::int32_t Score = 0;

    bool operator==(const StageData&) const = default;
};

// A hero skill the player owns.
struct SkillData {
    std::int32_t ID = 0;
    // From 1 up to the row's `max_level`.
    std::int32_t Level = 1;

    bool operator==(const SkillData&) const = default;
};

}  // namespace game
