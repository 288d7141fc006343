#include "game/battle/Cards.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/CardNode.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

int Draw(int lo, int hi) {
    return BattleFuncion::GetRandom(lo, hi);
}

const HeroConfig* Row(int id) {
    return DataManager::Instance().GetHeroConfig(id);
}

// A card kind's row gives its tuning in att_value: the value range first, then per kind.
constexpr std::size_t kValueLow = 0;
constexpr std::size_t kValueHigh = 1;
constexpr std::size_t kChestChance = 2;
constexpr std::size_t kFuseTurns = 2;
constexpr std::size_t kMinePayouts = 2;
constexpr std::size_t kMinePayoutLow = 3;
constexpr std::size_t kMinePayoutHigh = 4;

int Tuned(const HeroConfig* row, std::size_t index) {
    if (row && index < row->att_value.size())
        return row->att_value[index];
    eng::Log::Error("card row " + std::to_string(row ? row->id : 0) + ": att_value has no entry " +
                    std::to_string(index + 1));
    return 1;
}

int DrawValue(const HeroConfig* row) {
    return Draw(Tuned(row, kValueLow), Tuned(row, kValueHigh));
}

BattleLogic& Logic() {
    return BattleLogic::Instance();
}

std::string Dots(int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), '.');
}

}  // namespace

BoxGood::BoxGood(int pos) : CardBase(ECard_goodBox, pos) {
    Att = DrawValue(Row(500));
    ApplyRow(Row(500));
    ShowValueLabel(EValueLabel::None);
}

void BoxGood::Open() {
    Logic().Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        const int r = Draw(0, 100);
        const bool gold = r < Tuned(Row(500), kChestChance);
        Logic().ChangeCard(self->Pos, gold ? ECard_gold : ECard_cure_addHP, self.get(), 0);
        self->FinishAfter(0.29f);
    });
}

BoxBad::BoxBad(int pos) : CardBase(ECard_badBox, pos) {
    Att = DrawValue(Row(501));
    ApplyRow(Row(501));
    ShowValueLabel(EValueLabel::None);
}

void BoxBad::Open() {
    Logic().Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        const int r = Draw(0, 100);
        if (r < Tuned(Row(501), kChestChance)) {
            static constexpr int kMonsters[] = {600, 601, 602, 603};
            const int id = kMonsters[Draw(0, 3)];
            Logic().ChangeCard(self->Pos, ECard_monster, self.get(), id);
        } else {
            Logic().ChangeCard(self->Pos, ECard_poison_decHP, self.get(), 0);
        }
        self->FinishAfter(0.29f);
    });
}

Cure::Cure(int pos) : CardBase(ECard_cure_addHP, pos) {
    ReSetAtt(DrawValue(Row(502)));
    ApplyRow(Row(502));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

poison::poison(int pos) : CardBase(ECard_poison_decHP, pos) {
    ReSetAtt(DrawValue(Row(503)));
    ApplyRow(Row(503));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

Gold::Gold(int pos) : CardBase(ECard_gold, pos) {
    Att = DrawValue(Row(505));
    ApplyRow(Row(505));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

void Gold::ChangHongbaoshi() {
    Logic().Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        Logic().ChangeCard(self->Pos, ECard_hongbaoshi, self.get(), 0);
        self->FinishAfter(0.29f);
    });
}

Hongbaoshi::Hongbaoshi(int pos) : CardBase(ECard_hongbaoshi, pos) {
    Att = DrawValue(Row(514));
    ApplyRow(Row(514));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

bool TurningCard::RoundEffect() {
    if (Att <= 0)
        return false;
    faceType = static_cast<EFaceType>((faceType + 1) % 4);
    TurnPicture();
    Logic().Presenter().PlayCardAnim(*this, ECardAnim::TurnFace, 0);
    return true;
}

void TurningCard::TurnPicture() {
    if (eng::Node* texture = card_node::Find(Node(), "info/Texture"))
        texture->SetLocalEulerAngles({0, 0, static_cast<float>(faceangle1[faceType])});
}

Jianci::Jianci(int pos) : TurningCard(ECard_jianci, pos) {
    Att = DrawValue(Row(506));
    outType = static_cast<EOutType>(Draw(1, 3));
    faceType = static_cast<EFaceType>(Draw(0, 3));
    ApplyRow(Row(506));
    modelTexture = "jianci_" + std::to_string(outType) + "_iconpkg";
    SetTexture();
    TurnPicture();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

bool Jianci::PointsAtHero() const {
    switch (outType) {
        case EOut_1:
            return faceType == EFace_down;
        case EOut_2:
            return faceType == EFace_down || faceType == EFace_left;
        case EOut_3:
            return faceType != EFace_up;
    }
    return false;
}

Penhuoqi::Penhuoqi(int pos) : TurningCard(ECard_penhuo, pos) {
    Att = DrawValue(Row(507));
    outType = EOut_2;
    faceType = static_cast<EFaceType>(Draw(0, 3));
    ApplyRow(Row(507));
    modelTexture = "penhuo_2_iconpkg";
    SetTexture();
    TurnPicture();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

Xianjin::Xianjin(int pos) : CardBase(ECard_xianjing, pos) {
    Att = DrawValue(Row(508));
    ApplyRow(Row(508));
    ShowValueLabel(EValueLabel::Hp);
    RefreshInfo();
}

void Xianjin::RefreshInfo() {
    Att = std::max(Att, 0);
    ReportValue(Bshow ? Att : 0);
    card_node::SetLabel(Node(), "info/hp", Bshow ? std::to_string(Att) : "0");
    modelTexture = Bshow ? "xianjing_on_iconpkg" : "xianjing_off_iconpkg";
    SetTexture();
}

bool Xianjin::RoundEffect() {
    if (Att <= 0)
        return false;
    Bshow = !Bshow;
    RefreshInfo();
    return true;
}

FuseCard::FuseCard(ECardType type, int pos, int row) : CardBase(type, pos) {
    Att = DrawValue(Row(row));
    CD = Tuned(Row(row), kFuseTurns);
    ApplyRow(Row(row));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
    setCDLabel();
}

void FuseCard::setCDLabel() {
    Logic().Presenter().ShowCardTurns(*this, CD);
    card_node::SetLabel(Node(), "info/cd", Dots(CD));
}

bool FuseCard::RoundEffect() {
    if (Att <= 0)
        return false;
    --CD;
    setCDLabel();
    if (CD > 0)
        return true;
    Explode();
    Logic().Presenter().PlayEffectAt(blastEffect_, GetCardPosition(Pos), 1.0f, 0);
    return true;
}

Zhadan::Zhadan(int pos) : FuseCard(ECard_zhadan, pos, 509) {
    blastEffect_ = cue::effect::blast_four;
}

void Zhadan::Explode() {
    Logic().ZhaDanCheck(*this);
}

Zhayao::Zhayao(int pos) : FuseCard(ECard_zhayao, pos, 513) {
    blastEffect_ = cue::effect::blast_three;
}

void Zhayao::Explode() {
    Logic().ZhaYaoCheck(*this);
}

Xipai::Xipai(int pos) : CardBase(ECard_xipai, pos) {
    Att = DrawValue(Row(510));
    ApplyRow(Row(510));
    ShowValueLabel(EValueLabel::None);
}

ChuanSongMen::ChuanSongMen(int pos) : CardBase(ECard_chuansongmen, pos) {
    Att = DrawValue(Row(511));
    ApplyRow(Row(511));
    modelTexture = "chuansongmen_iconpkg";
    SetTexture();
    ShowValueLabel(EValueLabel::None);
    if (eng::Node* node = Node())
        Logic().Presenter().PlayEffect(cue::effect::portal, card_node::Find(node, "effect"), 0);
}

JinKuang::JinKuang(int pos) : CardBase(ECard_Jinkuang, pos) {
    Att = DrawValue(Row(512));
    CD = Tuned(Row(512), kMinePayouts);
    ApplyRow(Row(512));
    ShowValueLabel(EValueLabel::None);
    setCDLabel();
}

void JinKuang::setCDLabel() {
    Logic().Presenter().ShowCardTurns(*this, CD);
    card_node::SetLabel(Node(), "info/cd", Dots(CD));
}

void JinKuang::Kaicai() {
    --CD;
    setCDLabel();
    const HeroConfig* row = Row(512);
    Logic().ADDGold(Draw(Tuned(row, kMinePayoutLow), Tuned(row, kMinePayoutHigh)), false, this);
    if (CD <= 0)
        Att = 0;
    Logic().Presenter().PlayEffectAt(cue::effect::gold_card_tap, GetCardPosition(Pos), 1.0f, 0);
    Logic().Presenter().PlaySound(cue::sound::coin);
}

CardSkill::CardSkill(int id, int pos) : CardBase(ECard_Skill, pos), skillID(id) {
    ReSetAtt(Draw(5, 8));
    ApplyRow(Row(id));
    ShowValueLabel(EValueLabel::None);
}

NullCald::NullCald(int pos) : CardBase(ECard_null, pos) {
    Att = Draw(5, 10);
    CardName = "空";
    card_node::SetLabel(Node(), "info/name", CardName);
    card_node::SetShown(Node(), "info/Texture", false);
    ShowValueLabel(EValueLabel::None);
}

}  // namespace game
