#pragma once

#include <string>

#include "game/battle/CardBase.h"
#include "game/resources/CueList.h"

namespace game {

class Weapon;

class Monster : public CardBase {
  public:
    // Logs "Monster HeroConfig null id=<id>" and throws std::invalid_argument for a missing row.
    Monster(BattleLogic& logic, int id, int pos);

    void ReSetAtt(int num) override;
    void RefreshInfo() override;
    void AttackEffect() override;
    bool RoundEffect() override;
    void Changefinish() override;
    void AttChangeEffect() override;

    // The durability a hit with `w` costs.
    int GetWeaponAttackNum(const Weapon& w) const;
    // A hit of `a` from `w`; false when the monster absorbed it.
    bool WeaponAttack(const Weapon& w, int a);
    void PenhuoqiAttack(int attacknum);
    void ChangeZhongdu();
    // A spider hides in its web while the hero is armed; the run calls it when the hand changes.
    void CheckEquip();

    int gebulinJinbinum = 0;
    bool bShowzhizhu = true;
    EMonsterType monsterType = EMType_normal;
    bool bfirstPoison = false;
    int State = 0;
    // A cue name, made by the build for the program's life: no copy per monster.
    const char* huoChixuEffect = cue::effect::burning;
    int lastAtt = 0;

  private:
    void StartStatus(int state, const char* effect);
};

}  // namespace game
