/*
 * Gives the board's special cards their own types over CardBase, which holds shared state such as
 * Att, Pos and CD. Cards that act as rounds pass do so through RoundEffect, some by way of
 * TurningCard or FuseCard, while boxes and payouts are driven by direct calls such as Open and
 * Kaicai. FuseCard runs the countdown and leaves the blast itself to Explode.
 */
#pragma once

#include <array>

#include "game/battle/CardBase.h"

namespace game {

class BoxGood : public CardBase {
  public:
    BoxGood(BattleLogic& logic, int pos);
    void Open();
};

class BoxBad : public CardBase {
  public:
    BoxBad(BattleLogic& logic, int pos);
    void Open();
};

class Cure : public CardBase {
  public:
    Cure(BattleLogic& logic, int pos);
};

class poison : public CardBase {
  public:
    poison(BattleLogic& logic, int pos);
};

class Gold : public CardBase {
  public:
    Gold(BattleLogic& logic, int pos);
    // Turns into a red gem of twice its value (a run of three gold cards).
    void ChangHongbaoshi();
};

class Hongbaoshi : public CardBase {
  public:
    Hongbaoshi(BattleLogic& logic, int pos);
};

// Spikes and flame throwers turn a quarter every turn.
class TurningCard : public CardBase {
  public:
    static constexpr std::array<int, 4> faceangle{0, -90, -180, -270};
    // Degrees indexed by faceType, so the order must follow EFaceType's values. The last entry,
    // 90, is the same direction as -270.
    static constexpr std::array<int, 4> faceangle1{0, -90, -180, 90};
    bool RoundEffect() override;

  protected:
    using CardBase::CardBase;
    void TurnPicture();
};

class Jianci : public TurningCard {
  public:
    Jianci(BattleLogic& logic, int pos);
    // Whether the spikes point at the hero's side.
    bool PointsAtHero() const;
};

class Penhuoqi : public TurningCard {
  public:
    Penhuoqi(BattleLogic& logic, int pos);
    // Two opposite facings count, whatever outType is.
    bool PointsAtHero() const { return faceType == EFace_down || faceType == EFace_up; }
};

class Xianjin : public CardBase {
  public:
    Xianjin(BattleLogic& logic, int pos);
    void RefreshInfo() override;
    bool RoundEffect() override;
    // Flipped by RoundEffect; code that changes it must call RefreshInfo for the value and picture
    // to follow.
    bool Bshow = true;
};

// Bombs and explosives burn down a fuse of 5 turns.
class FuseCard : public CardBase {
  public:
    bool RoundEffect() override;
    void setCDLabel();

  protected:
    FuseCard(BattleLogic& logic, ECardType type, int pos, int row);
    virtual void Explode() = 0;
    // Set by the derived constructors and played by RoundEffect right after Explode.
    const char* blastEffect_ = "";
};

class Zhadan : public FuseCard {
  public:
    Zhadan(BattleLogic& logic, int pos);

  protected:
    void Explode() override;
};

class Zhayao : public FuseCard {
  public:
    Zhayao(BattleLogic& logic, int pos);

  protected:
    void Explode() override;
};

class Xipai : public CardBase {
  public:
    Xipai(BattleLogic& logic, int pos);
};

class ChuanSongMen : public CardBase {
  public:
    ChuanSongMen(BattleLogic& logic, int pos);
};

class JinKuang : public CardBase {
  public:
    JinKuang(BattleLogic& logic, int pos);
    void Kaicai();
    void setCDLabel();
};

class CardSkill : public CardBase {
  public:
    CardSkill(BattleLogic& logic, int id, int pos);
    // Also the id of the config row the card is set up from.
    int skillID = 0;
};

class NullCald : public CardBase {
  public:
    NullCald(BattleLogic& logic, int pos);
};

}  // namespace game
