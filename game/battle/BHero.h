#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "game/battle/BattleEnums.h"

namespace eng {
class Node;
}

namespace game {

class HeroConfig;
class Weapon;

// The hero in battle; one per run.
class BHero {
  public:
    // Reads the hero of GameData.BattleHeroID; its starting weapon has durability HP.
    explicit BHero(eng::Node* obj);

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
    void LangPress(eng::Node* go);
    eng::Node* Node() const { return heroobj.Get(); }

    // The hero's id and ability, copied: the player's hero list may grow during a run.
    int heroID = 0;
    int SkillType = 0;
    const HeroConfig* hconfig = nullptr;
    bool BBianshen = false;
    EAiState AiState = AState_noraml;
    static constexpr float heroY = -241.0f;
    // The hero's card, wider than a board card, keeps this far from the screen's edges.
    static constexpr float kEdgeMargin = 4.0f;
    // `x` moved in just enough for the hero's card to stay whole on the screen.
    static float OnScreenX(const eng::Node& hero, float x);
    eng::NodeRef heroobj;
    int HP = 0;
    int MaxHp = 0;
    int Att = 0;
    std::shared_ptr<Weapon> weapon;
    std::string weaponmodel;
    bool bfirstPoison = false;
};

}  // namespace game
