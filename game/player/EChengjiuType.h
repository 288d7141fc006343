#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// The nine achievement counters, by their index in GameData::Chengjiu.
enum class EChengjiuType : std::int32_t {
    Echengjiu_killmonster = 0,
    Echengjiu_unlockStage = 1,
    Echengjiu_30hongbaoshi = 2,
    Echengjiu_unlockAllHero = 3,
    Echengjiu_use100cardskill = 4,
    Echengjiu_openbox = 5,
    Echengjiu_unlockallskill = 6,
    Echengjiu_have30000gold = 7,
    Echengjiu_higtstore9000 = 8,
};

inline constexpr std::size_t kChengjiuCount = 9;

}  // namespace game
