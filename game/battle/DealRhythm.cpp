/*
 * Reads a stage's dealing numbers by position, all or none, and works out monster growth.
 */
#include "game/battle/DealRhythm.h"

#include <algorithm>

namespace game {

DealRhythm DealRhythm::FromRow(const std::vector<std::int32_t>& values) {
    DealRhythm rhythm;
    if (values.size() < kFields)
        return rhythm;
    rhythm.cardSkillEvery = values[0];
    rhythm.fewStrong = values[1];
    rhythm.manyStrong = values[2];
    rhythm.strongCap = values[3];
    rhythm.balanceChance = values[4];
    rhythm.growFrom = values[5];
    rhythm.growEvery = values[6];
    rhythm.growMost = values[7];
    return rhythm;
}

// With growEvery 60 and growMost 15, 150 cards give 2 and 900 or more give 15.
int DealRhythm::Growth(int dealt) const {
    return growEvery > 0 ? std::min(dealt / growEvery, growMost) : 0;
}

}  // namespace game
