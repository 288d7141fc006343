#pragma once

#include "game/battle/BattleEnums.h"

namespace game {

// Rules of card kinds that the battle and the bot both read, so they cannot drift apart.

// Monsters and the hazards that hurt the hero: red badges, and what a potion blast hits.
constexpr bool IsHostileCard(ECardType type) {
    switch (type) {
        case ECard_monster:
        case ECard_poison_decHP:
        case ECard_jianci:
        case ECard_penhuo:
        case ECard_xianjing:
        case ECard_zhadan:
        case ECard_zhayao:
            return true;
        default:
            return false;
    }
}

// The kinds a thief takes from anywhere on the board.
constexpr bool ThiefCanTakeKind(ECardType type) {
    switch (type) {
        case ECard_goodBox:
        case ECard_badBox:
        case ECard_penhuo:
        case ECard_zhadan:
        case ECard_zhayao:
        case ECard_Jinkuang:
            return true;
        default:
            return false;
    }
}

// An elemental struck by the magic of its own element grows by the blow instead.
constexpr bool AbsorbsWeapon(EMonsterType monster, EWeaponType weapon) {
    return (monster == EMType_bingyuansu && weapon == EWeaponType_magic_blue) ||
           (monster == EMType_huoyuansu && weapon == EWeaponType_magic_red);
}

}  // namespace game
