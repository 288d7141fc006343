#pragma once

#include <memory>
#include <string>

#include "game/battle/CardBase.h"
#include "game/resources/CueList.h"

namespace game {

// A weapon lying on the board, or (never shown) one held by the hero or made by a skill.
class Weapon : public CardBase {
  public:
    Weapon(BattleLogic& logic, int id, int pos);
    // Off the board, with no position; value 1 until set.
    Weapon(BattleLogic& logic, int id);

    void InitModel();
    void ShowAttackEffeect(CardBase& card);

    EWeaponType WeaponType = EWeaponType_jian_normal;
    // A cue name, made by the build for the program's life: no copy per weapon.
    const char* effectstr = cue::effect::slash;
    std::weak_ptr<CardBase> attackmonster;
};

// A spare weapon of a blacksmith hero.
struct WeaponItem {
    int Att = 0;
    std::shared_ptr<Weapon> weapon;
};

}  // namespace game
