/*
 * Records what a battle wants shown or played as a list of data events instead of showing it. Each
 * call builds an event stamped with the list's clock, fills the fields its kind uses and appends
 * it, so the order of calls is kept. Card events carry the card's serial number and place rather
 * than a pointer. A reader takes the whole batch at once, and takes the answer to a pending
 * question separately. The same events can be turned into short text lines. Several fields are
 * shared between kinds, so a field's meaning depends on the kind.
 */
#include "game/battle/BattleEvents.h"

#include <cstdio>

#include "game/battle/CardBase.h"
#include "game/battle/CardNumbers.h"

namespace game {
namespace {

const char* AnimText(ECardAnim anim) {
    // There is no default case, which lets a compiler warn about an enumerator left out; a value
    // without a case ends at the "?" below.
    switch (anim) {
        case ECardAnim::Born:
            return "born";
        case ECardAnim::Die:
            return "die";
        case ECardAnim::DieChange:
            return "die-change";
        case ECardAnim::BoxOpen:
            return "open";
        case ECardAnim::Xipai1:
            return "shuffle-out";
        case ECardAnim::Xipai2:
            return "shuffle-in";
        case ECardAnim::Select:
            return "select";
        case ECardAnim::SelectPulse:
            return "select-pulse";
        case ECardAnim::SelectBlue:
            return "select-blue";
        case ECardAnim::HideSelect:
            return "hide-select";
        case ECardAnim::HitFlash:
            return "hit";
        case ECardAnim::Shake:
            return "shake";
        case ECardAnim::AttPulse:
            return "value-pulse";
        case ECardAnim::HpPulse:
            return "hp-pulse";
        case ECardAnim::FlipAway:
            return "flip-away";
        case ECardAnim::TurnFace:
            return "turn";
    }
    return "?";
}

const char* ValueLabelText(int label) {
    // The event keeps the label as a plain number in its value field, so it is turned back into
    // the enum here.
    switch (static_cast<ECardValueLabel>(label)) {
        case ECardValueLabel::None:
            return "none";
        case ECardValueLabel::Att:
            return "att";
        case ECardValueLabel::Hp:
            return "hp";
    }
    return "?";
}

}  // namespace

// Writes one line per event, the time first: a sound named "hit" at 1.5 seconds gives "1.50 sound
// hit". Volume, durations, colours and prices are not written, so events that differ only in those
// give the same line.
std::string EventText(const BattleEvent& e) {
    using K = BattleEvent::Kind;
    char at[32];
    std::snprintf(at, sizeof at, "%.2f ", static_cast<double>(e.at));
    std::string text = at;
    const std::string pos = std::to_string(e.pos);
    const std::string value = std::to_string(e.value);
    switch (e.kind) {
        case K::Sound:
            return text + "sound " + e.name;
        case K::Music:
            return text + "music " + e.name;
        case K::Effect:
        case K::EffectSent:
            // The card's place is added only when the event names a card, as a sent effect may
            // have no target.
            return text + "effect " + e.name + (e.card ? " on card " + pos : std::string());
        case K::HeroEffect:
            return text + "effect " + e.name + " on hero";
        case K::EffectAt:
            return text + "effect-at " + e.name;
        case K::Word:
            return text + "word " + e.name;
        case K::TopTip:
            return text + "top-tip " + e.name;
        case K::CardAnim:
            return text + "card " + pos + " " + AnimText(e.anim);
        case K::HeroAnim:
            return text + "hero " + AnimText(e.anim);
        case K::CardMoved:
            // Old place first, then the new one: a card going from 2 to 5 reads "card moved 2>5".
            return text + "card moved " + std::to_string(e.from) + ">" + pos;
        case K::HeroMoved:
            return text + "hero moved " + pos;
        case K::CardValue:
            return text + "card " + pos + " value " + std::to_string(e.value);
        case K::CardLook:
            return text + "card " + pos + " look " + e.name;
        case K::CardTurns:
            return text + "card " + pos + " turns " + std::to_string(e.value);
        case K::CardHidden:
            return text + "card " + pos + " hidden";
        case K::HeroValues:
            // Health, full health and attack in one line: 7 of 10 with attack 3 reads "hero 7/10
            // att 3".
            return text + "hero " + std::to_string(e.value) + "/" + std::to_string(e.max) +
                   " att " + std::to_string(e.att);
        case K::Gold:
            return text + "gold " + std::to_string(e.value);
        case K::Coin:
        case K::SkillCoin:
        case K::SellCoin:
            // The three coin kinds give the same words, so the line does not tell where the coin
            // started.
            return text + (e.value ? "gem" : "coin") + " flies";
        case K::LowHealth:
            return text + (e.value ? "low health" : "health ok");
        case K::ChoiceTip:
            return text + "choice tip " + pos;
        case K::SellArea:
            return text + (e.value ? "sell armed" : "sell unarmed");
        case K::RunLost:
            return text + "lost " + std::to_string(e.value);
        case K::Teach:
            return text + "teach " + e.name;
        case K::Tip:
            return text + "tip " + e.name;
        case K::Confirm:
            return text + "confirm " + e.name;
        case K::Fade:
            return text + "fade";
        case K::Leave:
            return text + "leave";
        case K::CardInfo:
            return text + "info " + pos;
        case K::SkillIcon:
            return text + "skill icon flies";
        case K::CardShown:
            return text + "card " + pos + " shown, kind " + std::to_string(e.value);
        case K::CardsCleared:
            return text + "cards cleared";
        case K::CardName:
            return text + "card " + pos + " name " + e.name;
        case K::CardValueLabel:
            return text + "card " + pos + " value label " + ValueLabelText(e.value);
        case K::CardPictureShown:
            return text + "card " + pos + (e.value ? " picture shown" : " picture hidden");
        case K::CardTurned:
            return text + "card " + pos + " turned " + std::to_string(e.value);
        case K::CardOverlay:
            return text + "card " + pos + " overlay " + e.name;
        case K::CardOverlayShown:
            return text + "card " + pos + (e.value ? " overlay shown" : " overlay hidden");
        case K::CardSelect:
            return text + "card " + pos + (e.value ? " marker shown" : " marker hidden");
        case K::CardEffectsCleared:
            return text + "card " + pos + " effects cleared";
        case K::HeroName:
            return text + "hero name " + e.name;
        case K::HeroPicture:
            return text + "hero picture " + e.name;
        case K::HeroWeapon:
            return text + "hero weapon " + e.name;
        case K::HeroPlaced:
            return text + "hero placed";
        case K::HeroEffectsCleared:
            return text + "hero effects cleared";
        case K::SkillIconsCleared:
            return text + "skill icons cleared";
        case K::SkillAdded:
            // Here the value is the skill's index and the place field holds its id: index 0 with
            // id 12 starts "skill 0 is 12".
            return text + "skill " + value + " is " + pos + " " + e.name;
        case K::SkillsArranged:
            return text + "skills arranged";
        case K::SkillCharge:
            return text + "skill " + value + " charge " + e.name;
        case K::SkillChargeHidden:
            return text + "skill " + value + " charge hidden";
        case K::SkillChargePulse:
            return text + "skill " + value + " charge pulse";
        case K::SkillPulse:
            return text + "skill " + value + " pulse";
        case K::SkillEffect:
            return text + "skill " + value + " effect " + e.name;
        case K::SkillEffectsCleared:
            return text + "skill " + value + " effects cleared";
        case K::CardSkillAdded:
            return text + "card skill " + value + " held";
        case K::CardSkillRemoved:
            return text + "card skill " + value + " played";
        case K::SpareAdded:
            // The number is the weapon's attack here, but the weapon's index in the removal line
            // below.
            return text + "spare weapon " + value + " " + e.name;
        case K::SpareRemoved:
            return text + "spare weapon " + value + " taken";
        case K::SparesCleared:
            return text + "spare weapons cleared";
    }
    return text + "?";
}

std::vector<BattleEvent> BattleEventList::Take() {
    std::vector<BattleEvent> taken;
    // Swapping hands over the events without copying and leaves the list empty, so anything
    // recorded while the caller works through the batch waits for the next call.
    taken.swap(events_);
    return taken;
}

std::function<void(bool)> BattleEventList::TakeConfirm() {
    std::function<void(bool)> answer;
    // Leaves nothing behind, so an answer can be taken only once. A second call gives an empty
    // function, which the caller must test before calling.
    answer.swap(confirm_);
    return answer;
}

void BattleEventList::Record(BattleEvent event) {
    // Copied before the event is moved away below. A newer question replaces an answer nobody has
    // taken yet.
    if (event.kind == BattleEvent::Kind::Confirm)
        confirm_ = event.answer;
    events_.push_back(std::move(event));
}

void BattleEventList::PresentEvent(const BattleEvent& event) {
    // Takes in an event made elsewhere. It is copied because its time is replaced by this list's
    // own clock, and it goes through Record so that a question's answer is kept too.
    BattleEvent again = event;
    again.at = clock_ ? clock_() : 0.0f;
    Record(std::move(again));
}

BattleEvent BattleEventList::Make(BattleEvent::Kind kind) const {
    BattleEvent event;
    // Without a clock the events are stamped 0, and only their order in the list tells them apart
    // in time.
    event.at = clock_ ? clock_() : 0.0f;
    event.kind = kind;
    return event;
}

// Copies the serial and the place as they are now, so the event still reads correctly after the
// card has moved or gone.
BattleEvent BattleEventList::MakeForCard(BattleEvent::Kind kind, const CardBase& card) const {
    BattleEvent event = Make(kind);
    event.card = card.Serial();
    event.pos = card.Pos;
    return event;
}

void BattleEventList::PlayHeroEffect(std::string_view name, float seconds) {
    BattleEvent e = Make(BattleEvent::Kind::HeroEffect);
    e.name = name;
    e.seconds = seconds;
    Record(std::move(e));
}

// Shares its kind with PlayEffectAtCard. This one gives a position and no card, the other a card
// and no position, so a reader must look at the card field first.
void BattleEventList::PlayEffectAt(std::string_view name, eng::Vec3 local, float seconds,
                                   float angleZ) {
    BattleEvent e = Make(BattleEvent::Kind::EffectAt);
    e.name = name;
    e.where = local;
    e.seconds = seconds;
    e.angle = angleZ;
    Record(std::move(e));
}

void BattleEventList::PlaySound(std::string_view name) {
    BattleEvent e = Make(BattleEvent::Kind::Sound);
    e.name = name;
    Record(std::move(e));
}

void BattleEventList::PlayMusic(std::string_view name, float volume, bool loop) {
    BattleEvent e = Make(BattleEvent::Kind::Music);
    e.name = name;
    e.volume = volume;
    // The loop flag travels in the value field as 1 or 0; the text line shows neither it nor the
    // volume.
    e.value = loop ? 1 : 0;
    Record(std::move(e));
}

void BattleEventList::PopWord(std::string_view text, std::string_view color) {
    BattleEvent e = Make(BattleEvent::Kind::Word);
    e.name = text;
    // The colour is kept as a name for the reader to interpret and is not part of the text line.
    e.color = color;
    Record(std::move(e));
}

void BattleEventList::ShowTopTip(std::string_view text) {
    BattleEvent e = Make(BattleEvent::Kind::TopTip);
    e.name = text;
    Record(std::move(e));
}

void BattleEventList::PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardAnim, card);
    e.anim = anim;
    // For this kind the seconds field is the wait before the animation, not its length.
    e.seconds = delay;
    Record(std::move(e));
}

void BattleEventList::PlayHeroAnim(ECardAnim anim) {
    BattleEvent e = Make(BattleEvent::Kind::HeroAnim);
    e.anim = anim;
    Record(std::move(e));
}

// The destination is read from the card itself, so the card's place must already be the new one
// when this is called; only the old place is passed in.
void BattleEventList::MoveCard(const CardBase& card, int from) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardMoved, card);
    e.from = from;
    Record(std::move(e));
}

void BattleEventList::MoveHero(int pos) {
    BattleEvent e = Make(BattleEvent::Kind::HeroMoved);
    e.pos = pos;
    Record(std::move(e));
}

void BattleEventList::ShowCardValue(const CardBase& card, int value) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardValue, card);
    e.value = value;
    Record(std::move(e));
}

void BattleEventList::ShowCardLook(const CardBase& card) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardLook, card);
    // The picture name is read now, so a later change of look needs another call.
    e.name = card.Picture();
    Record(std::move(e));
}

void BattleEventList::ShowCardTurns(const CardBase& card, int turns) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardTurns, card);
    e.value = turns;
    Record(std::move(e));
}

void BattleEventList::HideCard(const CardBase& card) {
    Record(MakeForCard(BattleEvent::Kind::CardHidden, card));
}

void BattleEventList::ShowHeroValues(int hp, int maxHp, int att) {
    // Current health goes in value, full health in max and attack in att, the fields EventText
    // reads back.
    BattleEvent e = Make(BattleEvent::Kind::HeroValues);
    e.value = hp;
    e.max = maxHp;
    e.att = att;
    Record(std::move(e));
}

void BattleEventList::RefreshSellArea(bool armed, std::string_view weaponmodel, int price) {
    BattleEvent e = Make(BattleEvent::Kind::SellArea);
    e.value = armed ? 1 : 0;
    e.name = weaponmodel;
    // The price travels in the attack field for this kind.
    e.att = price;
    Record(std::move(e));
}

void BattleEventList::SetLowHealthWarning(bool shown) {
    BattleEvent e = Make(BattleEvent::Kind::LowHealth);
    e.value = shown ? 1 : 0;
    Record(std::move(e));
}

void BattleEventList::ShowChoiceTip(int heroPos) {
    BattleEvent e = Make(BattleEvent::Kind::ChoiceTip);
    e.pos = heroPos;
    Record(std::move(e));
}

void BattleEventList::ShowGold(int gold) {
    BattleEvent e = Make(BattleEvent::Kind::Gold);
    e.value = gold;
    Record(std::move(e));
}

void BattleEventList::FlyCoin(bool gem, eng::Vec3 from, float seconds) {
    BattleEvent e = Make(BattleEvent::Kind::Coin);
    // 1 is a gem and 0 a coin, which is how EventText picks the word.
    e.value = gem ? 1 : 0;
    e.where = from;
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::RunLost(int gold) {
    BattleEvent e = Make(BattleEvent::Kind::RunLost);
    e.value = gold;
    Record(std::move(e));
}

// Shares its kind with StartTeach; the name, "open" or "start", tells the two apart.
void BattleEventList::OpenTeach() {
    BattleEvent e = Make(BattleEvent::Kind::Teach);
    e.name = "open";
    Record(std::move(e));
}

void BattleEventList::StartTeach() {
    BattleEvent e = Make(BattleEvent::Kind::Teach);
    e.name = "start";
    Record(std::move(e));
}

void BattleEventList::SendEffect(std::string_view name, int skill, const CardBase* target,
                                 float moveSeconds) {
    // With no target the event carries no card details, and the reader has to handle that case.
    BattleEvent e = target ? MakeForCard(BattleEvent::Kind::EffectSent, *target)
                           : Make(BattleEvent::Kind::EffectSent);
    e.name = name;
    // The sending skill is kept in the from field, which holds a board place for a moved card.
    e.from = skill;
    e.seconds = moveSeconds;
    Record(std::move(e));
}

void BattleEventList::FlySkillIcon(const CardBase& card) {
    Record(MakeForCard(BattleEvent::Kind::SkillIcon, card));
}

void BattleEventList::OpenTip(std::string_view text) {
    BattleEvent e = Make(BattleEvent::Kind::Tip);
    e.name = text;
    Record(std::move(e));
}

// The question only gets recorded here. Its answer function is kept by Record until TakeConfirm
// hands it out, and nothing in the list calls it.
void BattleEventList::Confirm(std::string_view text, std::function<void(bool)> answer) {
    BattleEvent e = Make(BattleEvent::Kind::Confirm);
    e.name = text;
    e.answer = std::move(answer);
    Record(std::move(e));
}

void BattleEventList::OpenFade() {
    Record(Make(BattleEvent::Kind::Fade));
}

void BattleEventList::LeaveBattle() {
    Record(Make(BattleEvent::Kind::Leave));
}

void BattleEventList::OpenCardInfo(const CardBase& card) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardInfo, card);
    // The details are worked out at once, so they show the card as it was when asked about. Copies
    // of the event share this one read-only object.
    e.info = std::make_shared<const BattleCardInfo>(CardInfoOf(card, card.Logic()));
    Record(std::move(e));
}

void BattleEventList::ShowCard(const CardBase& card) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardShown, card);
    // The card's kind goes in as its enum number, so a gold card, ECard_gold, reads "kind 6".
    e.value = card.cardType;
    Record(std::move(e));
}

void BattleEventList::ClearCards() {
    Record(Make(BattleEvent::Kind::CardsCleared));
}

void BattleEventList::ShowCardName(const CardBase& card) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardName, card);
    e.name = card.Name();
    Record(std::move(e));
}

void BattleEventList::ShowValueLabel(const CardBase& card, ECardValueLabel label) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardValueLabel, card);
    // ValueLabelText casts this number back to the enum, so the two must stay in step.
    e.value = static_cast<int>(label);
    Record(std::move(e));
}

void BattleEventList::ShowCardPicture(const CardBase& card, bool shown) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardPictureShown, card);
    e.value = shown ? 1 : 0;
    Record(std::move(e));
}

void BattleEventList::TurnCardPicture(const CardBase& card, float degrees) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardTurned, card);
    // The whole number is for the text line and drops the fraction, 89.9 becoming 89; the exact
    // angle is kept in its own field.
    e.value = static_cast<int>(degrees);
    e.angle = degrees;
    Record(std::move(e));
}

void BattleEventList::SetCardOverlay(const CardBase& card, std::string_view name) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardOverlay, card);
    e.name = name;
    Record(std::move(e));
}

void BattleEventList::ShowCardOverlay(const CardBase& card, bool shown) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardOverlayShown, card);
    e.value = shown ? 1 : 0;
    Record(std::move(e));
}

void BattleEventList::ShowCardSelect(const CardBase& card, bool shown) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::CardSelect, card);
    e.value = shown ? 1 : 0;
    Record(std::move(e));
}

// Records the kind that EventText writes with "on card", unlike PlayEffectAtCard, whose line gives
// only the effect's name.
void BattleEventList::PlayCardEffect(const CardBase& card, std::string_view name, float seconds) {
    BattleEvent e = MakeForCard(BattleEvent::Kind::Effect, card);
    e.name = name;
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::ClearCardEffects(const CardBase& card) {
    Record(MakeForCard(BattleEvent::Kind::CardEffectsCleared, card));
}

void BattleEventList::PlayEffectAtCard(const CardBase& card, std::string_view name, float seconds) {
    // No position is filled in: the card's serial and place say where the effect belongs.
    BattleEvent e = MakeForCard(BattleEvent::Kind::EffectAt, card);
    e.name = name;
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::ClearHeroEffects() {
    Record(Make(BattleEvent::Kind::HeroEffectsCleared));
}

void BattleEventList::ShowHeroName(std::string_view name) {
    BattleEvent e = Make(BattleEvent::Kind::HeroName);
    e.name = name;
    Record(std::move(e));
}

void BattleEventList::PlaceHero() {
    Record(Make(BattleEvent::Kind::HeroPlaced));
}

void BattleEventList::SetHeroPicture(std::string_view name) {
    BattleEvent e = Make(BattleEvent::Kind::HeroPicture);
    e.name = name;
    Record(std::move(e));
}

void BattleEventList::ShowHeroWeapon(std::string_view picture) {
    BattleEvent e = Make(BattleEvent::Kind::HeroWeapon);
    e.name = picture;
    Record(std::move(e));
}

void BattleEventList::ClearSkillIcons() {
    Record(Make(BattleEvent::Kind::SkillIconsCleared));
}

// Later skill calls name a skill by this index, not by its id, so the index must match the one
// used there.
void BattleEventList::AddSkillIcon(int index, int id, std::string_view picture) {
    BattleEvent e = Make(BattleEvent::Kind::SkillAdded);
    e.value = index;
    e.pos = id;
    e.name = picture;
    Record(std::move(e));
}

void BattleEventList::ArrangeSkillIcons() {
    Record(Make(BattleEvent::Kind::SkillsArranged));
}

void BattleEventList::ShowSkillCharge(int index, std::string_view text) {
    BattleEvent e = Make(BattleEvent::Kind::SkillCharge);
    e.value = index;
    // The charge arrives as ready-made text, so no number has to be formatted when it is read.
    e.name = text;
    Record(std::move(e));
}

void BattleEventList::HideSkillCharge(int index) {
    BattleEvent e = Make(BattleEvent::Kind::SkillChargeHidden);
    e.value = index;
    Record(std::move(e));
}

void BattleEventList::PulseSkillCharge(int index) {
    BattleEvent e = Make(BattleEvent::Kind::SkillChargePulse);
    e.value = index;
    Record(std::move(e));
}

void BattleEventList::PulseSkillIcon(int index) {
    BattleEvent e = Make(BattleEvent::Kind::SkillPulse);
    e.value = index;
    Record(std::move(e));
}

void BattleEventList::PlaySkillEffect(int index, std::string_view name, float seconds) {
    BattleEvent e = Make(BattleEvent::Kind::SkillEffect);
    e.value = index;
    e.name = name;
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::ClearSkillEffects(int index) {
    BattleEvent e = Make(BattleEvent::Kind::SkillEffectsCleared);
    e.value = index;
    Record(std::move(e));
}

void BattleEventList::FlyCoinFromSkill(int index, float seconds) {
    BattleEvent e = Make(BattleEvent::Kind::SkillCoin);
    // The skill's index is in the from field here, while the other calls that take an index put it
    // in value.
    e.from = index;
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::FlyCoinFromSellArea(float seconds) {
    BattleEvent e = Make(BattleEvent::Kind::SellCoin);
    e.seconds = seconds;
    Record(std::move(e));
}

void BattleEventList::AddCardSkillIcon(int id, std::string_view picture) {
    BattleEvent e = Make(BattleEvent::Kind::CardSkillAdded);
    // Held card skills are named by id on adding and on removal, unlike the skill icons, which go
    // by index.
    e.value = id;
    e.name = picture;
    Record(std::move(e));
}

void BattleEventList::RemoveCardSkillIcon(int id) {
    BattleEvent e = Make(BattleEvent::Kind::CardSkillRemoved);
    e.value = id;
    Record(std::move(e));
}

void BattleEventList::AddSpareWeapon(int att, std::string_view picture) {
    BattleEvent e = Make(BattleEvent::Kind::SpareAdded);
    // Only the attack and the picture are recorded, no index, yet removal goes by index, so a
    // reader has to keep the weapons in the order they were added.
    e.value = att;
    e.name = picture;
    Record(std::move(e));
}

void BattleEventList::RemoveSpareWeapon(int index) {
    BattleEvent e = Make(BattleEvent::Kind::SpareRemoved);
    e.value = index;
    Record(std::move(e));
}

void BattleEventList::ClearSpareWeapons() {
    Record(Make(BattleEvent::Kind::SparesCleared));
}

}  // namespace game
