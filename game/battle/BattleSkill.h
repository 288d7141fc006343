#pragma once

#include <string>

#include "game/battle/BattleEnums.h"

namespace game {

class BattleLogic;

// One hero skill chosen for the run: it charges as gold and gems come in and fires when charged.
class BattleSkill {
  public:
    // Reads the skill row and the player's level of it; `place` is its index in the run's list,
    // by which the screen shows its icon.
    BattleSkill(BattleLogic& logic, int place, int id);

    void DecCD(int num);
    void PlaySkill();
    // Back to needing its full charge.
    void Reinit();
    void ClearEffect();
    // The tip box with the skill's name, description and numbers.
    void SKillCilck();
    std::string TipText() const;

    int ID = 0;
    int index = 0;
    EBattleSkillType SkillType = EBSkillType_addHp;
    int power = 0;
    int MAXCD = 0;
    int CD = 0;

  private:
    void ShowCD(std::string text);
    void SendToHero(const char* flying, const char* landing);
    void AddRandomWeapon(const int* rows, int count);

    BattleLogic& logic_;
};

}  // namespace game
