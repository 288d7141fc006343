#include "game/battle/BattleEvents.h"

#include <cstdio>

#include "game/battle/CardBase.h"

namespace game {
namespace {

const char* AnimText(ECardAnim anim) {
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
            return text + "hero " + std::to_string(e.value) + "/" + std::to_string(e.max) +
                   " att " + std::to_string(e.att);
        case K::Gold:
            return text + "gold " + std::to_string(e.value);
        case K::Coin:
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
    taken.swap(events_);
    return taken;
}

std::function<void(bool)> BattleEventList::TakeConfirm() {
    std::function<void(bool)> answer;
    answer.swap(confirm_);
    return answer;
}

BattleEvent& BattleEventList::Add(BattleEvent::Kind kind) {
    BattleEvent& event = events_.emplace_back();
    event.at = clock_ ? clock_() : 0.0f;
    event.kind = kind;
    return event;
}

void BattleEventList::PlayHeroEffect(std::string_view name, float seconds) {
    BattleEvent& e = Add(BattleEvent::Kind::HeroEffect);
    e.name = name;
    e.seconds = seconds;
}

void BattleEventList::PlayEffectAt(std::string_view name, eng::Vec3, float seconds, float) {
    BattleEvent& e = Add(BattleEvent::Kind::EffectAt);
    e.name = name;
    e.seconds = seconds;
}

void BattleEventList::PlaySound(std::string_view name) {
    Add(BattleEvent::Kind::Sound).name = name;
}

void BattleEventList::PlayMusic(std::string_view name, float, bool) {
    Add(BattleEvent::Kind::Music).name = name;
}

void BattleEventList::PopWord(std::string_view text, std::string_view) {
    Add(BattleEvent::Kind::Word).name = text;
}

void BattleEventList::ShowTopTip(std::string_view text) {
    Add(BattleEvent::Kind::TopTip).name = text;
}

void BattleEventList::PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) {
    BattleEvent& e = Add(BattleEvent::Kind::CardAnim);
    e.card = card.Serial();
    e.pos = card.Pos;
    e.anim = anim;
    e.seconds = delay;
}

void BattleEventList::PlayHeroAnim(ECardAnim anim) {
    Add(BattleEvent::Kind::HeroAnim).anim = anim;
}

void BattleEventList::SlideHero(eng::Vec3) {}

void BattleEventList::MoveCard(const CardBase& card, int from) {
    BattleEvent& e = Add(BattleEvent::Kind::CardMoved);
    e.card = card.Serial();
    e.pos = card.Pos;
    e.from = from;
}

void BattleEventList::MoveHero(int pos) {
    Add(BattleEvent::Kind::HeroMoved).pos = pos;
}

void BattleEventList::ShowCardValue(const CardBase& card, int value) {
    BattleEvent& e = Add(BattleEvent::Kind::CardValue);
    e.card = card.Serial();
    e.pos = card.Pos;
    e.value = value;
}

void BattleEventList::ShowCardLook(const CardBase& card) {
    BattleEvent& e = Add(BattleEvent::Kind::CardLook);
    e.card = card.Serial();
    e.pos = card.Pos;
    e.name = card.modelTexture;
}

void BattleEventList::ShowCardTurns(const CardBase& card, int turns) {
    BattleEvent& e = Add(BattleEvent::Kind::CardTurns);
    e.card = card.Serial();
    e.pos = card.Pos;
    e.value = turns;
}

void BattleEventList::HideCard(const CardBase& card) {
    BattleEvent& e = Add(BattleEvent::Kind::CardHidden);
    e.card = card.Serial();
    e.pos = card.Pos;
}

void BattleEventList::ShowHeroValues(int hp, int maxHp, int att) {
    BattleEvent& e = Add(BattleEvent::Kind::HeroValues);
    e.value = hp;
    e.max = maxHp;
    e.att = att;
}

void BattleEventList::RefreshSellArea(bool armed, std::string_view weaponmodel) {
    BattleEvent& e = Add(BattleEvent::Kind::SellArea);
    e.value = armed ? 1 : 0;
    e.name = weaponmodel;
}

void BattleEventList::SetLowHealthWarning(bool shown) {
    Add(BattleEvent::Kind::LowHealth).value = shown ? 1 : 0;
}

void BattleEventList::ShowChoiceTip(int heroPos) {
    Add(BattleEvent::Kind::ChoiceTip).pos = heroPos;
}

void BattleEventList::ShowGold(int gold) {
    Add(BattleEvent::Kind::Gold).value = gold;
}

void BattleEventList::FlyCoin(bool gem, eng::Vec3, float seconds) {
    BattleEvent& e = Add(BattleEvent::Kind::Coin);
    e.value = gem ? 1 : 0;
    e.seconds = seconds;
}

void BattleEventList::RunLost(int gold) {
    Add(BattleEvent::Kind::RunLost).value = gold;
}

void BattleEventList::OpenTeach() {
    Add(BattleEvent::Kind::Teach).name = "open";
}

void BattleEventList::StartTeach() {
    Add(BattleEvent::Kind::Teach).name = "start";
}

void BattleEventList::SendEffect(std::string_view name, int skill, const CardBase* target,
                                 float moveSeconds) {
    BattleEvent& e = Add(BattleEvent::Kind::Effect);
    e.name = name;
    e.from = skill;
    e.card = target ? target->Serial() : 0;
    e.pos = target ? target->Pos : 0;
    e.seconds = moveSeconds;
}

void BattleEventList::FlySkillIcon(const CardBase& card) {
    BattleEvent& e = Add(BattleEvent::Kind::SkillIcon);
    e.card = card.Serial();
    e.pos = card.Pos;
}

void BattleEventList::OpenTip(std::string_view text) {
    Add(BattleEvent::Kind::Tip).name = text;
}

void BattleEventList::Confirm(std::string_view text, std::function<void(bool)> answer) {
    Add(BattleEvent::Kind::Confirm).name = text;
    confirm_ = std::move(answer);
}

void BattleEventList::OpenFade() {
    Add(BattleEvent::Kind::Fade);
}

void BattleEventList::LeaveBattle() {
    Add(BattleEvent::Kind::Leave);
}

void BattleEventList::OpenCardInfo(const CardBase& card) {
    BattleEvent& e = Add(BattleEvent::Kind::CardInfo);
    e.card = card.Serial();
    e.pos = card.Pos;
}

BattleEvent& BattleEventList::AddForCard(BattleEvent::Kind kind, const CardBase& card) {
    BattleEvent& e = Add(kind);
    e.card = card.Serial();
    e.pos = card.Pos;
    return e;
}

void BattleEventList::ShowCard(const CardBase& card) {
    AddForCard(BattleEvent::Kind::CardShown, card).value = card.cardType;
}

void BattleEventList::ClearCards() {
    Add(BattleEvent::Kind::CardsCleared);
}

void BattleEventList::ShowCardName(const CardBase& card) {
    AddForCard(BattleEvent::Kind::CardName, card).name = card.CardName;
}

void BattleEventList::ShowValueLabel(const CardBase& card, ECardValueLabel label) {
    AddForCard(BattleEvent::Kind::CardValueLabel, card).value = static_cast<int>(label);
}

void BattleEventList::ShowCardPicture(const CardBase& card, bool shown) {
    AddForCard(BattleEvent::Kind::CardPictureShown, card).value = shown ? 1 : 0;
}

void BattleEventList::TurnCardPicture(const CardBase& card, float degrees) {
    AddForCard(BattleEvent::Kind::CardTurned, card).value = static_cast<int>(degrees);
}

void BattleEventList::SetCardOverlay(const CardBase& card, std::string_view name) {
    AddForCard(BattleEvent::Kind::CardOverlay, card).name = name;
}

void BattleEventList::ShowCardOverlay(const CardBase& card, bool shown) {
    AddForCard(BattleEvent::Kind::CardOverlayShown, card).value = shown ? 1 : 0;
}

void BattleEventList::ShowCardSelect(const CardBase& card, bool shown) {
    AddForCard(BattleEvent::Kind::CardSelect, card).value = shown ? 1 : 0;
}

void BattleEventList::PlayCardEffect(const CardBase& card, std::string_view name, float seconds) {
    BattleEvent& e = AddForCard(BattleEvent::Kind::Effect, card);
    e.name = name;
    e.seconds = seconds;
}

void BattleEventList::ClearCardEffects(const CardBase& card) {
    AddForCard(BattleEvent::Kind::CardEffectsCleared, card);
}

void BattleEventList::PlayEffectAtCard(const CardBase& card, std::string_view name, float seconds) {
    BattleEvent& e = AddForCard(BattleEvent::Kind::EffectAt, card);
    e.name = name;
    e.seconds = seconds;
}

void BattleEventList::SendEffectToCard(std::string_view name, eng::Vec3, const CardBase& card,
                                       float moveSeconds) {
    BattleEvent& e = AddForCard(BattleEvent::Kind::Effect, card);
    e.name = name;
    e.seconds = moveSeconds;
}

void BattleEventList::FlySkillIconFrom(const CardBase& card, eng::Vec3) {
    AddForCard(BattleEvent::Kind::SkillIcon, card);
}

void BattleEventList::ClearHeroEffects() {
    Add(BattleEvent::Kind::HeroEffectsCleared);
}

void BattleEventList::ShowHeroName(std::string_view name) {
    Add(BattleEvent::Kind::HeroName).name = name;
}

void BattleEventList::PlaceHero() {
    Add(BattleEvent::Kind::HeroPlaced);
}

void BattleEventList::SetHeroPicture(std::string_view name) {
    Add(BattleEvent::Kind::HeroPicture).name = name;
}

void BattleEventList::ShowHeroWeapon(std::string_view picture) {
    Add(BattleEvent::Kind::HeroWeapon).name = picture;
}

void BattleEventList::ClearSkillIcons() {
    Add(BattleEvent::Kind::SkillIconsCleared);
}

void BattleEventList::AddSkillIcon(int index, int id, std::string_view picture) {
    BattleEvent& e = Add(BattleEvent::Kind::SkillAdded);
    e.value = index;
    e.pos = id;
    e.name = picture;
}

void BattleEventList::ArrangeSkillIcons() {
    Add(BattleEvent::Kind::SkillsArranged);
}

void BattleEventList::ShowSkillCharge(int index, std::string_view text) {
    BattleEvent& e = Add(BattleEvent::Kind::SkillCharge);
    e.value = index;
    e.name = text;
}

void BattleEventList::HideSkillCharge(int index) {
    Add(BattleEvent::Kind::SkillChargeHidden).value = index;
}

void BattleEventList::PulseSkillCharge(int index) {
    Add(BattleEvent::Kind::SkillChargePulse).value = index;
}

void BattleEventList::PulseSkillIcon(int index) {
    Add(BattleEvent::Kind::SkillPulse).value = index;
}

void BattleEventList::PlaySkillEffect(int index, std::string_view name, float seconds) {
    BattleEvent& e = Add(BattleEvent::Kind::SkillEffect);
    e.value = index;
    e.name = name;
    e.seconds = seconds;
}

void BattleEventList::ClearSkillEffects(int index) {
    Add(BattleEvent::Kind::SkillEffectsCleared).value = index;
}

void BattleEventList::FlyCoinFromSkill(int index, float seconds) {
    BattleEvent& e = Add(BattleEvent::Kind::Coin);
    e.from = index;
    e.seconds = seconds;
}

void BattleEventList::FlyCoinFromSellArea(float seconds) {
    Add(BattleEvent::Kind::Coin).seconds = seconds;
}

void BattleEventList::AddCardSkillIcon(int id, std::string_view picture) {
    BattleEvent& e = Add(BattleEvent::Kind::CardSkillAdded);
    e.value = id;
    e.name = picture;
}

void BattleEventList::RemoveCardSkillIcon(int id) {
    Add(BattleEvent::Kind::CardSkillRemoved).value = id;
}

void BattleEventList::AddSpareWeapon(int att, std::string_view picture) {
    BattleEvent& e = Add(BattleEvent::Kind::SpareAdded);
    e.value = att;
    e.name = picture;
}

void BattleEventList::RemoveSpareWeapon(int index) {
    Add(BattleEvent::Kind::SpareRemoved).value = index;
}

void BattleEventList::ClearSpareWeapons() {
    Add(BattleEvent::Kind::SparesCleared);
}

void BattleEventList::PlayEffectOver(const CardBase& card, std::string_view name, float seconds) {
    BattleEvent& e = Add(BattleEvent::Kind::EffectAt);
    e.name = name;
    e.card = card.Serial();
    e.pos = card.Pos;
    e.seconds = seconds;
}

}  // namespace game
