#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/battle/BattleEnums.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BoardLayout.h"

namespace game {

class BattleLogic;
class HeroConfig;

// One card on the board. `Att` carries the kind's value (strength, durability, gold, damage);
// a card at 0 or less is used up and leaves at the next card check. It holds no node: what it
// shows goes to its run's presenter, which names it by serial.
class CardBase : public std::enable_shared_from_this<CardBase> {
  public:
    // A card on the board of `logic`'s run; the presenter is told it comes onto the board.
    CardBase(BattleLogic& logic, ECardType type, int pos);
    virtual ~CardBase() = default;
    CardBase(const CardBase&) = delete;
    CardBase& operator=(const CardBase&) = delete;

    virtual void ReSetAtt(int num);
    virtual void RefreshInfo();
    // A whole board is refreshed several times a turn while most cards stand still.
    void RefreshIfChanged() {
        if (Att != quietAt_ || quietAt_ == kNeverQuiet)
            RefreshInfo();
    }
    // For a card whose state was written from outside: its next refresh shows it all again.
    void ForgetRefresh() { quietAt_ = kNeverQuiet; }
    bool Bdie() const { return Att <= 0; }
    virtual void AttackEffect() {}
    // The end-of-turn step; true when the player should watch something.
    virtual bool RoundEffect() { return false; }
    // Replaces a card destroyed by a weapon, blast or skill.
    virtual void Changefinish();
    virtual void AttChangeEffect() {}

    // Unique for the program's life: a later card never shares it, whatever its address.
    std::uint64_t Serial() const { return serial_; }
    // The serial of the newest card made, in any run; 0 before the first.
    static std::uint64_t NewestSerial();
    BattleLogic& Logic() const { return logic_; }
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
    // Leaves the screen after `seconds` of game time.
    void FinishAfter(float seconds);
    // Name, description and picture from the row; a name or picture set before is dropped.
    void ApplyRow(const HeroConfig* row);
    // Read from the row when asked, unless the card set its own: dealing copies no text.
    const std::string& Name() const;
    const std::string& Desc() const;
    const std::string& Picture() const;
    void SetName(std::string_view name);
    void SetPicture(std::string_view picture);
    using EValueLabel = ECardValueLabel;
    void ShowValueLabel(EValueLabel label);

    ECardType cardType;
    int CD = 0;
    int ID = 0;
    // The entity row the card's name comes from; 0 until a row is applied.
    int rowId = 0;
    bool bChangHongbaoshi = false;
    int MaxAtt = 5;
    int Att = 1;
    int Pos = 0;
    EFaceType faceType = EFace_right;
    EOutType outType = EOut_1;
    bool bWeaponAttack = false;
    // Its replacement has been started and is on its way.
    bool bReplacing = false;

  protected:
    // A card never put on the board (weapons held by the hero): it shows nothing.
    struct OffBoard {};
    CardBase(BattleLogic& logic, ECardType type, OffBoard);
    // The run's presenter for a card on the board, a silent one for a card off it.
    BattlePresenter& Presenter() const;
    // Tells the presenter of the value the card's label shows, when it changed.
    void ReportValue(int shown);
    static constexpr int kNeverQuiet = std::numeric_limits<int>::min();
    // The value at which refreshing again would show nothing new.
    int quietAt_ = kNeverQuiet;

  private:
    BattleLogic& logic_;
    bool onBoard_;
    std::uint64_t serial_;
    // What was last reported; no value yet for a new card.
    int reportedValue_ = -1;
    bool ownName_ = false;
    bool ownPicture_ = false;
    std::string name_;
    std::string picture_;
};

// Board neighbours; 0 when there is none.
int RightOf(int pos);
int LeftOf(int pos);
int Across(int pos);

}  // namespace game
