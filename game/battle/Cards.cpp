/*
 * Sets up the board's cards and plays out what they do as rounds pass or when they are opened or
 * pay out. A constructor draws the value, usually from a range in the card's config row, applies
 * that row and then reports to the presenter, so the view is told while the card is still being
 * built. RoundEffect changes state at once and returns false when Att is zero or less. The boxes
 * and the gold card start an animation instead and are swapped for another card by a delay handed
 * to the battle logic.
 */
#include "game/battle/Cards.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/resources/CueList.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

int Draw(int lo, int hi) {
    return BattleFuncion::GetRandom(lo, hi);
}

const HeroConfig* Row(const CardBase& card, int id) {
    return card.Logic().Tables().GetHeroConfig(id);
}

// A card kind's row gives its tuning in att_value: the value range first, then per kind.
constexpr std::size_t kValueLow = 0;
constexpr std::size_t kValueHigh = 1;
// Entry 2 depends on the row: a chance for 500 and 501, a fuse length for 509 and 513, a payout
// count for 512. Read a row only with the constants of its own kind.
constexpr std::size_t kChestChance = 2;
constexpr std::size_t kFuseTurns = 2;
constexpr std::size_t kMinePayouts = 2;
constexpr std::size_t kMinePayoutLow = 3;
constexpr std::size_t kMinePayoutHigh = 4;

// A missing row or entry is logged and counts as 1, so play goes on: a fuse without its entry runs
// out on its first round. The log counts entries from 1, so index 2 is reported as entry 3, and a
// missing row appears as row 0.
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

}  // namespace

BoxGood::BoxGood(BattleLogic& logic, int pos) : CardBase(logic, ECard_goodBox, pos) {
    Att = DrawValue(Row(*this, 500));
    ApplyRow(Row(*this, 500));
    ShowValueLabel(EValueLabel::None);
}

void BoxGood::Open() {
    Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    // The captured pointer keeps the card alive while the delay is pending, even if the board lets
    // it go. The card must already be owned by a shared_ptr, so this can't be called from a
    // constructor.
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        const int r = Draw(0, 100);
        // With a chance of 30, draws of 0 to 29 give gold and the rest a cure card; a chance of 0
        // never gives gold.
        const bool gold = r < Tuned(Row(*self, 500), kChestChance);
        // Pos is read when the delay runs, not when the box was opened, so the change happens at
        // the position the card holds by then.
        self->Logic().ChangeCard(self->Pos, gold ? ECard_gold : ECard_cure_addHP, self.get(), 0);
        self->FinishAfter(0.29f);
    });
}

BoxBad::BoxBad(BattleLogic& logic, int pos) : CardBase(logic, ECard_badBox, pos) {
    Att = DrawValue(Row(*this, 501));
    ApplyRow(Row(*this, 501));
    ShowValueLabel(EValueLabel::None);
}

void BoxBad::Open() {
    Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        const int r = Draw(0, 100);
        if (r < Tuned(Row(*self, 501), kChestChance)) {
            static constexpr int kMonsters[] = {600, 601, 602, 603};
            // The bounds are indexes into kMonsters, so they must change together with the list.
            // This second draw is made only once the monster branch is chosen.
            const int id = kMonsters[Draw(0, 3)];
            self->Logic().ChangeCard(self->Pos, ECard_monster, self.get(), id);
        } else {
            self->Logic().ChangeCard(self->Pos, ECard_poison_decHP, self.get(), 0);
        }
        self->FinishAfter(0.29f);
    });
}

Cure::Cure(BattleLogic& logic, int pos) : CardBase(logic, ECard_cure_addHP, pos) {
    ReSetAtt(DrawValue(Row(*this, 502)));
    ApplyRow(Row(*this, 502));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

poison::poison(BattleLogic& logic, int pos) : CardBase(logic, ECard_poison_decHP, pos) {
    ReSetAtt(DrawValue(Row(*this, 503)));
    ApplyRow(Row(*this, 503));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

Gold::Gold(BattleLogic& logic, int pos) : CardBase(logic, ECard_gold, pos) {
    Att = DrawValue(Row(*this, 505));
    ApplyRow(Row(*this, 505));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

// Takes the same delayed path as the boxes, but the resulting kind is fixed, so nothing is drawn
// here.
void Gold::ChangHongbaoshi() {
    Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    Logic().After(0.29f, [self] {
        self->Logic().ChangeCard(self->Pos, ECard_hongbaoshi, self.get(), 0);
        self->FinishAfter(0.29f);
    });
}

Hongbaoshi::Hongbaoshi(BattleLogic& logic, int pos) : CardBase(logic, ECard_hongbaoshi, pos) {
    Att = DrawValue(Row(*this, 514));
    ApplyRow(Row(*this, 514));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

bool TurningCard::RoundEffect() {
    if (Att <= 0)
        return false;
    // The remainder wraps 3 back to 0, which keeps faceType a valid index into the four entries of
    // faceangle1.
    faceType = static_cast<EFaceType>((faceType + 1) % 4);
    TurnPicture();
    Presenter().PlayCardAnim(*this, ECardAnim::TurnFace, 0);
    return true;
}

void TurningCard::TurnPicture() {
    Presenter().TurnCardPicture(*this, static_cast<float>(faceangle1[faceType]));
}

Jianci::Jianci(BattleLogic& logic, int pos) : TurningCard(logic, ECard_jianci, pos) {
    Att = DrawValue(Row(*this, 506));
    // outType chooses both the picture and the case in PointsAtHero: a draw of 2 gives
    // "jianci_2_iconpkg" and two facings that count.
    outType = static_cast<EOutType>(Draw(1, 3));
    faceType = static_cast<EFaceType>(Draw(0, 3));
    ApplyRow(Row(*this, 506));
    SetPicture("jianci_" + std::to_string(outType) + "_iconpkg");
    SetTexture();
    TurnPicture();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

// Of the four facings, one counts for EOut_1, two for EOut_2 and three for EOut_3, so the answer
// can change after each RoundEffect.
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

Penhuoqi::Penhuoqi(BattleLogic& logic, int pos) : TurningCard(logic, ECard_penhuo, pos) {
    Att = DrawValue(Row(*this, 507));
    outType = EOut_2;
    faceType = static_cast<EFaceType>(Draw(0, 3));
    ApplyRow(Row(*this, 507));
    SetPicture("penhuo_2_iconpkg");
    SetTexture();
    TurnPicture();
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
}

Xianjin::Xianjin(BattleLogic& logic, int pos) : CardBase(logic, ECard_xianjing, pos) {
    Att = DrawValue(Row(*this, 508));
    ApplyRow(Row(*this, 508));
    ShowValueLabel(EValueLabel::Hp);
    // Bshow already holds its initial true here, so a new card reports its value and shows the
    // "on" picture.
    RefreshInfo();
}

// Att survives while Bshow is false; only the reported value drops to 0. With Att at 4, successive
// rounds report 0, 4, 0 and so on.
void Xianjin::RefreshInfo() {
    Att = std::max(Att, 0);
    ReportValue(Bshow ? Att : 0);
    SetPicture(Bshow ? "xianjing_on_iconpkg" : "xianjing_off_iconpkg");
    SetTexture();
}

bool Xianjin::RoundEffect() {
    if (Att <= 0)
        return false;
    Bshow = !Bshow;
    RefreshInfo();
    return true;
}

// The derived constructor sets blastEffect_ only after this body has run, and Explode is still
// pure virtual here, so neither may be used during this set-up.
FuseCard::FuseCard(BattleLogic& logic, ECardType type, int pos, int row)
    : CardBase(logic, type, pos) {
    Att = DrawValue(Row(*this, row));
    CD = Tuned(Row(*this, row), kFuseTurns);
    ApplyRow(Row(*this, row));
    ShowValueLabel(EValueLabel::Att);
    RefreshInfo();
    setCDLabel();
}

void FuseCard::setCDLabel() {
    Presenter().ShowCardTurns(*this, CD);
}

bool FuseCard::RoundEffect() {
    if (Att <= 0)
        return false;
    // A CD of 3 goes to 2, 1 and 0, so the blast comes on the third round. The label is updated
    // before the check, so it gets the final 0 too.
    --CD;
    setCDLabel();
    if (CD > 0)
        return true;
    Explode();
    Presenter().PlayEffectAt(blastEffect_, GetCardPosition(Pos), 1.0f, 0);
    return true;
}

Zhadan::Zhadan(BattleLogic& logic, int pos) : FuseCard(logic, ECard_zhadan, pos, 509) {
    blastEffect_ = cue::effect::blast_four;
}

void Zhadan::Explode() {
    Logic().ZhaDanCheck(*this);
}

Zhayao::Zhayao(BattleLogic& logic, int pos) : FuseCard(logic, ECard_zhayao, pos, 513) {
    blastEffect_ = cue::effect::blast_three;
}

void Zhayao::Explode() {
    Logic().ZhaYaoCheck(*this);
}

Xipai::Xipai(BattleLogic& logic, int pos) : CardBase(logic, ECard_xipai, pos) {
    Att = DrawValue(Row(*this, 510));
    ApplyRow(Row(*this, 510));
    ShowValueLabel(EValueLabel::None);
}

ChuanSongMen::ChuanSongMen(BattleLogic& logic, int pos) : CardBase(logic, ECard_chuansongmen, pos) {
    Att = DrawValue(Row(*this, 511));
    ApplyRow(Row(*this, 511));
    SetPicture("chuansongmen_iconpkg");
    SetTexture();
    ShowValueLabel(EValueLabel::None);
    Presenter().PlayCardEffect(*this, cue::effect::portal, 0);
}

JinKuang::JinKuang(BattleLogic& logic, int pos) : CardBase(logic, ECard_Jinkuang, pos) {
    Att = DrawValue(Row(*this, 512));
    CD = Tuned(Row(*this, 512), kMinePayouts);
    ApplyRow(Row(*this, 512));
    ShowValueLabel(EValueLabel::None);
    setCDLabel();
}

void JinKuang::setCDLabel() {
    Presenter().ShowCardTurns(*this, CD);
}

// With a CD of 2, the first call leaves 1 and the second leaves 0 and clears Att. Each call draws
// its own amount of gold, and the last one still pays before Att is cleared.
void JinKuang::Kaicai() {
    --CD;
    setCDLabel();
    const HeroConfig* row = Row(*this, 512);
    Logic().ADDGold(Draw(Tuned(row, kMinePayoutLow), Tuned(row, kMinePayoutHigh)), false, this);
    if (CD <= 0)
        Att = 0;
    Presenter().PlayEffectAt(cue::effect::gold_card_tap, GetCardPosition(Pos), 1.0f, 0);
    Presenter().PlaySound(cue::sound::coin);
}

CardSkill::CardSkill(BattleLogic& logic, int id, int pos)
    : CardBase(logic, ECard_Skill, pos), skillID(id) {
    // The value range is fixed here rather than read from the row; `id` picks the row for the
    // rest.
    ReSetAtt(Draw(5, 8));
    ApplyRow(Row(*this, id));
    ShowValueLabel(EValueLabel::None);
}

// Has no config row: the value range and name are set here, and the picture is hidden.
NullCald::NullCald(BattleLogic& logic, int pos) : CardBase(logic, ECard_null, pos) {
    Att = Draw(5, 10);
    SetName("空");
    Presenter().ShowCardName(*this);
    Presenter().ShowCardPicture(*this, false);
    ShowValueLabel(EValueLabel::None);
}

}  // namespace game
