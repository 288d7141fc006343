#pragma once

#include <array>

#include "game/battle/CardBase.h"

namespace game {

class BoxGood : public CardBase {
  public:
    explicit BoxGood(int pos);
    void Open();
};

class BoxBad : public CardBase {
  public:
    explicit BoxBad(int pos);
    void Open();
};

class Cure : public CardBase {
  public:
    explicit Cure(int pos);
};

class poison : public CardBase {
  public:
    explicit poison(int pos);
};

class Gold : public CardBase {
  public:
    explicit Gold(int pos);
    // Turns into a red gem of twice its value (a run of three gold cards).
    void ChangHongbaoshi();
};

class Hongbaoshi : public CardBase {
  public:
    explicit Hongbaoshi(int pos);
};

// Spikes and flame throwers turn a quarter every turn.
class TurningCard : public CardBase {
  public:
    static constexpr std::array<int, 4> faceangle{0, -90, -180, -270};
    static constexpr std::array<int, 4> faceangle1{0, -90, -180, 90};
    bool RoundEffect() override;

  protected:
    using CardBase::CardBase;
    void TurnPicture();
};

class Jianci : public TurningCard {
  public:
    explicit Jianci(int pos);
    // Whether the spikes point at the hero's side.
    bool PointsAtHero() const;
};

class Penhuoqi : public TurningCard {
  public:
    explicit Penhuoqi(int pos);
    bool PointsAtHero() const { return faceType == EFace_down || faceType == EFace_up; }
};

class Xianjin : public CardBase {
  public:
    explicit Xianjin(int pos);
    void RefreshInfo() override;
    bool RoundEffect() override;
    bool Bshow = true;
};

// Bombs and explosives burn down a fuse of 5 turns.
class FuseCard : public CardBase {
  public:
    bool RoundEffect() override;
    void setCDLabel();

  protected:
    FuseCard(ECardType type, int pos, int row);
    virtual void Explode() = 0;
    const char* blastEffect_ = "";
};

class Zhadan : public FuseCard {
  public:
    explicit Zhadan(int pos);

  protected:
    void Explode() override;
};

class Zhayao : public FuseCard {
  public:
    explicit Zhayao(int pos);

  protected:
    void Explode() override;
};

class Xipai : public CardBase {
  public:
    explicit Xipai(int pos);
};

class ChuanSongMen : public CardBase {
  public:
    explicit ChuanSongMen(int pos);
};

class JinKuang : public CardBase {
  public:
    explicit JinKuang(int pos);
    void Kaicai();
    void setCDLabel();
};

class CardSkill : public CardBase {
  public:
    CardSkill(int id, int pos);
    int skillID = 0;
};

class NullCald : public CardBase {
  public:
    explicit NullCald(int pos);
};

}  // namespace game
