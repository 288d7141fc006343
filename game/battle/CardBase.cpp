/*
 * Gives the board its geometry and its cards their common behaviour: value, name, picture,
 * animations and removal. Positions 1 to 5 and 6 to 10 form two rows of five, and 0 stands for no
 * neighbour. A card changes its own fields and then tells the presenter, which for an off-board
 * card is one that shows nothing. Delayed steps go through the logic's After and hold a shared
 * pointer to the card, so it stays alive until they have run.
 */
#include "game/battle/CardBase.h"

#include <algorithm>

#include "game/battle/BattleLogic.h"
#include "game/tables/DataManager.h"
#include "game/tables/TableTypes.h"

namespace game {

// Columns are 138 apart, starting at -276. Position 8 is column 3 of the second row: x = -276 +
// 276 = 0, y = 262.
eng::Vec3 GetCardPosition(int pos) {
    const int column = pos <= 5 ? pos : pos - 5;
    const float x = -276.0f + 138.0f * static_cast<float>(column - 1);
    return {x, pos <= 5 ? 18.0f : 262.0f, 0.0f};
}

// Row ends have no right neighbour: 4 gives 5, but 5 gives 0 rather than 6, which lies in the
// other row.
int RightOf(int pos) {
    return (pos == 5 || pos >= 10 || pos < 1) ? 0 : pos + 1;
}
int LeftOf(int pos) {
    return (pos == 1 || pos == 6 || pos < 1 || pos > 10) ? 0 : pos - 1;
}
// The same column in the other row: 2 gives 7 and 7 gives 2.
int Across(int pos) {
    if (pos >= 1 && pos <= 5)
        return pos + 5;
    return (pos >= 6 && pos <= 10) ? pos - 5 : 0;
}

namespace {

std::uint64_t lastSerial = 0;

// On-board and off-board cards share this counter, so the first serial is 1 and 0 belongs to no
// card. The increment is not atomic, so cards must be created on one thread.
std::uint64_t NextSerial() {
    return ++lastSerial;
}

}  // namespace

std::uint64_t CardBase::NewestSerial() {
    return lastSerial;
}

CardBase::CardBase(BattleLogic& logic, ECardType type, int pos)
    : cardType(type), Pos(pos), logic_(logic), onBoard_(true), serial_(NextSerial()) {
    // Runs while only the base part exists: a virtual call from here would not reach a derived
    // class, and shared_from_this cannot be used yet.
    Presenter().ShowCard(*this);
}

CardBase::CardBase(BattleLogic& logic, ECardType type, OffBoard)
    : cardType(type), logic_(logic), onBoard_(false), serial_(NextSerial()) {}

BattlePresenter& CardBase::Presenter() const {
    static NullBattlePresenter offBoard;
    return onBoard_ ? logic_.Presenter() : offBoard;
}

// Changes the numbers only; the display follows when RefreshInfo is called.
void CardBase::ReSetAtt(int num) {
    MaxAtt = num;
    Att = num;
}

void CardBase::RefreshInfo() {
    Att = std::max(Att, 0);
    ReportValue(Att);
    quietAt_ = Att;
}

void CardBase::ReportValue(int shown) {
    // An unchanged value is not sent again.
    if (shown == reportedValue_)
        return;
    reportedValue_ = shown;
    Presenter().ShowCardValue(*this, shown);
}

// Puts the successor on the board first and hides this card 0.29 seconds later. A monster leaves
// gold, or ECard_hongbaoshi when bChangHongbaoshi is set; other cards pass ECard_null.
void CardBase::Changefinish() {
    const ECardType type =
        cardType == ECard_monster ? (bChangHongbaoshi ? ECard_hongbaoshi : ECard_gold) : ECard_null;
    logic_.ChangeCard(Pos, type);
    FinishAfter(0.29f);
}

void CardBase::SetTexture() {
    Presenter().ShowCardLook(*this);
}

void CardBase::ApplyRow(const HeroConfig* row) {
    if (!row)
        return;
    rowId = row->id;
    // Clearing both flags lets the row's texts replace a name or picture set earlier by hand.
    ownName_ = false;
    ownPicture_ = false;
    Presenter().ShowCardName(*this);
    SetTexture();
}

namespace {

const std::string& RowText(const BattleLogic& logic, int rowId, std::string HeroConfig::*text) {
    // Static, so that the returned reference stays valid when there is no row.
    static const std::string none;
    const HeroConfig* row = rowId != 0 ? logic.Tables().GetHeroConfig(rowId) : nullptr;
    return row ? row->*text : none;
}

}  // namespace

const std::string& CardBase::Name() const {
    return ownName_ ? name_ : RowText(logic_, rowId, &HeroConfig::name);
}

const std::string& CardBase::Desc() const {
    return RowText(logic_, rowId, &HeroConfig::desc);
}

const std::string& CardBase::Picture() const {
    return ownPicture_ ? picture_ : RowText(logic_, rowId, &HeroConfig::icon);
}

void CardBase::SetName(std::string_view name) {
    name_.assign(name);
    ownName_ = true;
}

void CardBase::SetPicture(std::string_view picture) {
    picture_.assign(picture);
    ownPicture_ = true;
}

void CardBase::ShowValueLabel(EValueLabel label) {
    Presenter().ShowValueLabel(*this, label);
}

void CardBase::BornEffect(float delaytime) {
    const int column = Pos <= 5 ? Pos : Pos - 5;
    // Columns appear one after another: position 7 with a delay of 0.2 waits 0.2 + 0.1 + 0.15 * 2
    // = 0.6 seconds. A delay of 0 or less is passed on unchanged, so the columns are not
    // staggered.
    const float delay =
        delaytime > 0 ? delaytime + 0.1f + 0.15f * static_cast<float>(column) : delaytime;
    Presenter().PlayCardAnim(*this, ECardAnim::Born, delay);
}

void CardBase::DieEffect() {
    if (bWeaponAttack) {
        DieChangeCard();
        return;
    }
    Presenter().PlayCardAnim(*this, ECardAnim::Die, 0);
    FinishAfter(1.0f);
}

void CardBase::DieChangeCard() {
    bReplacing = true;
    Presenter().PlayCardAnim(*this, ECardAnim::DieChange, 0);
    auto self = shared_from_this();
    // Not tied to Shown(), unlike FinishAfter, so the successor is requested even when the run is
    // not shown. When it is shown, the card hides after 0.29 + 0.29 = 0.58 seconds.
    logic_.After(0.29f, [self] { self->Changefinish(); });
}

void CardBase::BoxOpenEffect() {
    Presenter().PlayCardAnim(*this, ECardAnim::BoxOpen, 0);
}

void CardBase::XipaiEffect1() {
    Presenter().PlayCardAnim(*this, ECardAnim::Xipai1, 0);
}

void CardBase::XipaiEffect2() {
    Presenter().PlayCardAnim(*this, ECardAnim::Xipai2, 0);
}

void CardBase::ChangePos(int newpos) {
    const int oldPos = Pos;
    // Set before the call, so the presenter reads the new position from the card and gets the old
    // one as an argument.
    Pos = newpos;
    Presenter().MoveCard(*this, oldPos);
}

void CardBase::ShowSelect(bool bshowEffect) {
    Presenter().ShowCardSelect(*this, true);
    Presenter().PlayCardAnim(*this, bshowEffect ? ECardAnim::SelectPulse : ECardAnim::Select, 0);
    if (!logic_.Shown())
        return;
    // This mark removes itself after 0.3 seconds, while the one from ShowSeleveBlue stays until
    // HideSelect is called.
    auto self = shared_from_this();
    logic_.After(0.3f, [self] { self->HideSelect(); });
}

void CardBase::ShowSeleveBlue() {
    Presenter().ShowCardSelect(*this, true);
    Presenter().PlayCardAnim(*this, ECardAnim::SelectBlue, 0);
}

void CardBase::HideSelect() {
    Presenter().ShowCardSelect(*this, false);
}

void CardBase::finish() {
    Presenter().HideCard(*this);
}

void CardBase::FinishAfter(float seconds) {
    if (!logic_.Shown())
        return;
    // The card must already be owned by a shared_ptr, otherwise shared_from_this throws.
    auto self = shared_from_this();
    logic_.After(seconds, [self] { self->finish(); });
}

void CardBase::ClearEffect() {
    Presenter().ClearCardEffects(*this);
}

}  // namespace game
