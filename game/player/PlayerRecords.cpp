/*
 * Builds hero records and works out what depends on the hero's table row. The row is looked up by
 * ID at each call and not kept, so a changed ID takes effect at once, except in SkillType, which
 * Make copies.
 */
#include "game/player/PlayerRecords.h"

#include <algorithm>
#include <limits>

#include "game/tables/DataManager.h"

namespace game {

HeroData HeroData::Make(std::int32_t id, std::int32_t level, std::int32_t score) {
    HeroData hero{id, level, score, 0};
    if (const HeroConfig* row = hero.GetConfig())
        hero.SkillType = row->skill_type;
    return hero;
}

const HeroConfig* HeroData::GetConfig() const {
    return DataManager::Instance().GetHeroConfig(ID);
}

void HeroData::SetScore(std::int32_t score) {
    Score = std::max(Score, score);
}

std::int32_t HeroData::GetMaxHp() const {
    const HeroConfig* row = GetConfig();
    if (row == nullptr)
        return 0;
    const std::int64_t base = row->att_value.empty() ? 0 : row->att_value.front();
    const std::int64_t perLevel = row->level_att.empty() ? 0 : row->level_att.front();
    // Base 100 and 20 per level give 140 at level 3; 64 bits let the sum pass int32 before the
    // clamp.
    const std::int64_t hp = base + perLevel * (static_cast<std::int64_t>(Level) - 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        hp, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
