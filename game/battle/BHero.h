#pragma once

#include <memory>
#include <string>

#include "game/battle/BattleEnums.h"

namespace game {

class BattleLogic;
class HeroConfig;
class Weapon;

// The hero in battle; one per run.
class BHero {
  public:
    // Reads the hero of the player's BattleHeroID; its starting weapon has durability HP.
    explicit BHero(BattleLogic& logic);

    void ChangeHp(int num);
    void RefreshInfo();
    void ShowWeapon(std::shared_ptr<Weapon> w);
    void DecWeaponAtt(int num);
    void MoveTo(int pos);
    void ClearEffect();
    void ChangeZhongdu();
    bool RoundEffect();
    void ShowAttEffect();
    // A press held on the hero: the info panel of the weapon in hand, when there is one.
    void LangPress();

    // The hero's id and ability, copied: the player's hero list may grow during a run.
    int heroID = 0;
    int SkillType = 0;
    const HeroConfig* hconfig = nullptr;
    bool BBianshen = false;
    EAiState AiState = AState_noraml;
    static constexpr float heroY = -241.0f;
    int HP = 0;
    int MaxHp = 0;
    int Att = 0;
    std::shared_ptr<Weapon> weapon;
    std::string weaponmodel;
    bool bfirstPoison = false;

  private:
    BattleLogic& logic_;
};

}  // namespace game
