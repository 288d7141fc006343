#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "game/battle/BattleEnums.h"

namespace eng {
class Node;
}

namespace game {

// One hero skill chosen for the run: it charges as gold and gems come in and fires when charged.
class BattleSkill {
  public:
    // Reads the skill row and the player's level of it; `go` is the skill's icon node.
    BattleSkill(int id, eng::Node* go);

    void DecCD(int num);
    void PlaySkill();
    // Back to needing its full charge.
    void Reinit();
    void ClearEffect();
    // The tip box with the skill's name, description and numbers.
    void SKillCilck(eng::Node* go);
    std::string TipText() const;
    // Where an effect sent from the icon starts, local to the effect parent.
    eng::Vec3 EffectObjBack() const;

    int ID = 0;
    eng::NodeRef obj;
    EBattleSkillType SkillType = EBSkillType_addHp;
    int power = 0;
    int MAXCD = 0;
    int CD = 0;
    eng::NodeRef CDLabel;

  private:
    void ShowCD(std::string text);
    void SendToHero(const char* flying, const char* landing);
    void AddRandomWeapon(const int* rows, int count);
};

}  // namespace game
