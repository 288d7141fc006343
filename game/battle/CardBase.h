#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "game/battle/BattleEnums.h"

namespace eng {
class Node;
}

namespace game {

class HeroConfig;

// One card on the board. `Att` carries the kind's value (strength, durability, gold, damage);
// a card at 0 or less is used up and leaves at the next card check.
class CardBase : public std::enable_shared_from_this<CardBase> {
  public:
    // Takes a node from the battle's card node pool.
    CardBase(ECardType type, int pos);
    virtual ~CardBase() = default;
    CardBase(const CardBase&) = delete;
    CardBase& operator=(const CardBase&) = delete;

    virtual void ReSetAtt(int num);
    virtual void RefreshInfo();
    virtual bool Bdie() const { return Att <= 0; }
    virtual void AttackEffect() {}
    // The end-of-turn step; true when the player should watch something.
    virtual bool RoundEffect() { return false; }
    // Replaces a card destroyed by a weapon, blast or skill.
    virtual void Changefinish();
    virtual void AttChangeEffect() {}

    eng::Node* Node() const { return cardobj.Get(); }
    // Unique for the program's life: a later card never shares it, whatever its address.
    std::uint64_t Serial() const { return serial_; }
    // The card's node has not been handed on to a newer card.
    bool OwnsNode() const;
    void InitPos();
    void SetTexture();
    void BornEffect(float delaytime);
    void DieEffect();
    void DieChangeCard();
    void BoxOpenEffect();
    void XipaiEffect1();
    void XipaiEffect2();
    void ChangePos(int newpos);
    void ShowSelect(bool bshowEffect);
    void ShowSeleveBlue();
    void HideSelect();
    void finish();
    void ClearEffect();
    // Hides the node after `seconds` of game time.
    void FinishAfter(float seconds);
    // Name, description and picture from the row; the name into "info/name".
    void ApplyRow(const HeroConfig* row);
    // Which of "info/att" and "info/hp" shows the value; both hidden for none.
    enum class EValueLabel { None, Att, Hp };
    void ShowValueLabel(EValueLabel label);

    ECardType cardType;
    int CD = 0;
    int ID = 0;
    // The entity row the card's name comes from; 0 until a row is applied.
    int rowId = 0;
    bool bChangHongbaoshi = false;
    std::string CardName;
    std::string CardDesc;
    std::string modelTexture;
    int MaxAtt = 5;
    int Att = 1;
    int Pos = 0;
    eng::NodeRef cardobj;
    EFaceType faceType = EFace_right;
    EOutType outType = EOut_1;
    bool bWeaponAttack = false;
    // Its replacement has been started and is on its way.
    bool bReplacing = false;

  protected:
    // A card without a node (weapons held by the hero).
    struct NoNode {};
    CardBase(ECardType type, NoNode);
    void BaseInstance();
    // Tells the presenter of the value the card's label shows, when it changed.
    void ReportValue(int shown);

  private:
    std::uint64_t serial_;
    // What was last reported; no value yet for a new card.
    int reportedValue_ = -1;
};

// The local position of board position 1 to 10.
eng::Vec3 GetCardPosition(int pos);
// Board neighbours; 0 when there is none.
int RightOf(int pos);
int LeftOf(int pos);
int Across(int pos);

}  // namespace game
