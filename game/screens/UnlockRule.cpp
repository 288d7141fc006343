/*
 * Checks a row's lock condition against the player's GameData; a missing stage record or a lock
 * type other than 1 or 2 counts as locked.
 */
#include "game/screens/UnlockRule.h"

#include "game/player/GameData.h"
#include "game/tables/TableTypes.h"

namespace game {

bool MeetsUnlockRule(const HeroConfig& row) {
    GameData& data = GameData::Instance();
    switch (row.locktype) {
        case 1: {
            const StageData* stage = data.GetStageData(row.lockvalue);
            return stage && stage->Score >= row.lockvalue1;
        }
        case 2:
            return data.GetChengjiuNum() >= row.lockvalue;
        default:
            return false;
    }
}

}  // namespace game
