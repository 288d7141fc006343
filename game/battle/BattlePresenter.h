#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/battle/BattleEnums.h"

namespace game {

class CardBase;
struct BattleEvent;

// What the card information panel shows, copied so the card may leave the board while it is open.
struct BattleCardInfo {
    ECardType cardType = ECard_null;
    std::string CardName;
    std::string CardDesc;
    std::string modelTexture;
    // The card's numbers as the board stood when the panel opened.
    std::string numbers;
};

// Card animations the rules start; their timing is fixed by the rules, their look by the screen.
enum class ECardAnim {
    Born,
    Die,
    DieChange,
    BoxOpen,
    Xipai1,
    Xipai2,
    // The white glow, briefly; with the pulse of "info".
    Select,
    SelectPulse,
    // The glow of a tap waiting for the choice phase, with the pulse.
    SelectBlue,
    HideSelect,
    HitFlash,
    Shake,
    // A card's value, or the hero's weapon value.
    AttPulse,
    // The hero's health.
    HpPulse,
    FlipAway,
    TurnFace,
};

// Which of a card's value labels shows its value, or none.
enum class ECardValueLabel { None, Att, Hp };

// Everything the battle rules show or play, so the rules run without the battle screen.
class BattlePresenter {
  public:
    virtual ~BattlePresenter() = default;

    // A named effect at a board position (local to the effect parent), turned about z.
    virtual void PlayEffectAt(std::string_view name, eng::Vec3 local, float seconds,
                              float angleZ) = 0;
    virtual void PlaySound(std::string_view name) = 0;
    virtual void PlayMusic(std::string_view name, float volume, bool loop) = 0;
    // Floating words; colour as "#rrggbb".
    virtual void PopWord(std::string_view text, std::string_view color) = 0;
    virtual void ShowTopTip(std::string_view text) = 0;
    // `delay` seconds before the animation starts.
    virtual void PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) = 0;
    virtual void PlayHeroAnim(ECardAnim anim) = 0;
    // The sell area: armed with the picture of the weapon in hand selling for `price`, or
    // unarmed.
    virtual void RefreshSellArea(bool armed, std::string_view weaponmodel, int price) = 0;
    virtual void SetLowHealthWarning(bool shown) = 0;
    // The reachable-card markers around `heroPos`, or hidden for heroPos 0.
    virtual void ShowChoiceTip(int heroPos) = 0;
    virtual void ShowGold(int gold) = 0;
    // The coin (or gem) flight to the gold counter from a board position.
    virtual void FlyCoin(bool gem, eng::Vec3 from, float seconds) = 0;
    // The hero died: the end-of-run sequence is due.
    virtual void RunLost(int gold) = 0;
    // The tutorial screen opens, then starts on the hero's card.
    virtual void OpenTeach() = 0;
    virtual void StartTeach() = 0;
    // An effect flying from hero skill `skill`'s icon onto `target`, or onto the hero when null;
    // shown 2 s.
    virtual void SendEffect(std::string_view name, int skill, const CardBase* target,
                            float moveSeconds) = 0;
    // The collected card skill's icon flying from `card` to the card-skill grid.
    virtual void FlySkillIcon(const CardBase& card) = 0;
    virtual void OpenTip(std::string_view text) = 0;
    virtual void Confirm(std::string_view text, std::function<void(bool)> answer) = 0;
    // The full-screen fade between screens.
    virtual void OpenFade() = 0;
    // The battle screen closes and the start menu opens.
    virtual void LeaveBattle() = 0;
    virtual void OpenCardInfo(const CardBase& card) = 0;
    // A card's value as its label shows it, its picture (`modelTexture`, sized for its kind), the
    // turns on its fuse or payouts left, a card gone from view (its place may go to a newer
    // card), a card moved from a board position (it slides from where it was seen) and the hero
    // moved to one.
    virtual void ShowCardValue(const CardBase&, int) {}
    virtual void ShowCardLook(const CardBase&) {}
    virtual void ShowCardTurns(const CardBase&, int) {}
    virtual void HideCard(const CardBase&) {}
    virtual void ShowHeroValues(int, int, int) {}
    virtual void MoveCard(const CardBase&, int) {}
    virtual void MoveHero(int) {}

    // Cards (the card views' side), named by serial and shown where their `Pos` says; a card
    // never put on the board (a weapon in hand) is never named.
    // A card comes onto the board: at rest at its `Pos`, its picture shown and no marker,
    // overlay, turns or effect.
    virtual void ShowCard(const CardBase&) {}
    // Every card leaves the screen: a run starts or ends.
    virtual void ClearCards() {}
    // The card's name (`CardName`) and which of its value labels shows the value.
    virtual void ShowCardName(const CardBase&) {}
    virtual void ShowValueLabel(const CardBase&, ECardValueLabel) {}
    // The picture shown or hidden (an empty card has none), and turned to `degrees` about z.
    virtual void ShowCardPicture(const CardBase&, bool) {}
    virtual void TurnCardPicture(const CardBase&, float) {}
    // The picture laid over the card (a spider's web) set and shown; later shown or hidden.
    virtual void SetCardOverlay(const CardBase&, std::string_view) {}
    virtual void ShowCardOverlay(const CardBase&, bool) {}
    // The selection marker shown or hidden; its glow and pulse are card animations.
    virtual void ShowCardSelect(const CardBase&, bool) {}
    // A named effect on the card for `seconds` (0: until cleared); every effect on it cleared.
    virtual void PlayCardEffect(const CardBase&, std::string_view, float) {}
    virtual void ClearCardEffects(const CardBase&) {}
    // A named effect on the effect layer where the card is seen.
    virtual void PlayEffectAtCard(const CardBase&, std::string_view, float) {}
    // The rules' calls for the hero, the skills and the spare weapons: each names what it acts
    // on by index or id, and the screen finds the nodes.
    // A named effect on the hero for `seconds`; 0 seconds: until cleared.
    virtual void PlayHeroEffect(std::string_view, float) {}
    virtual void ClearHeroEffects() {}
    // The run's hero card: its name; back at its starting place.
    virtual void ShowHeroName(std::string_view) {}
    virtual void PlaceHero() {}
    // The hero's picture (the frenzy look too).
    virtual void SetHeroPicture(std::string_view) {}
    // The weapon in the hero's hand shows `picture`; ShowHeroValues with no weapon value hides it.
    virtual void ShowHeroWeapon(std::string_view) {}
    // Every hero-skill and card-skill icon goes.
    virtual void ClearSkillIcons() {}
    // Hero skill `index` (of BattleSkillList) gets its icon with `picture`.
    virtual void AddSkillIcon(int /*index*/, int /*id*/, std::string_view /*picture*/) {}
    // The hero skills' icons are all made: they are laid out.
    virtual void ArrangeSkillIcons() {}
    // The charge label of hero skill `index`: its text, or hidden.
    virtual void ShowSkillCharge(int, std::string_view) {}
    virtual void HideSkillCharge(int) {}
    virtual void PulseSkillCharge(int) {}
    virtual void PulseSkillIcon(int) {}
    // A named effect on hero skill `index`'s icon; 0 seconds: until cleared.
    virtual void PlaySkillEffect(int, std::string_view, float) {}
    virtual void ClearSkillEffects(int) {}
    // The coin flight to the gold counter from hero skill `index`'s icon, or from the sell area.
    virtual void FlyCoinFromSkill(int, float) {}
    virtual void FlyCoinFromSellArea(float) {}
    // A held card skill's icon, by its id: added with `picture` and pulsed, or played.
    virtual void AddCardSkillIcon(int, std::string_view) {}
    virtual void RemoveCardSkillIcon(int) {}
    // A spare weapon's button added at the end of the list, showing `att` and `picture`; one
    // taken up (by its index); every one gone.
    virtual void AddSpareWeapon(int, std::string_view) {}
    virtual void RemoveSpareWeapon(int) {}
    virtual void ClearSpareWeapons() {}

    // An event another presenter recorded, handed on whole (a playback's looks).
    virtual void PresentEvent(const BattleEvent&) {}
};

// Shows nothing: for running the rules alone.
class NullBattlePresenter : public BattlePresenter {
  public:
    void PlayEffectAt(std::string_view, eng::Vec3, float, float) override {}
    void PlaySound(std::string_view) override {}
    void PlayMusic(std::string_view, float, bool) override {}
    void PopWord(std::string_view, std::string_view) override {}
    void ShowTopTip(std::string_view) override {}
    void PlayCardAnim(const CardBase&, ECardAnim, float) override {}
    void PlayHeroAnim(ECardAnim) override {}
    void RefreshSellArea(bool, std::string_view, int) override {}
    void SetLowHealthWarning(bool) override {}
    void ShowChoiceTip(int) override {}
    void ShowGold(int) override {}
    void FlyCoin(bool, eng::Vec3, float) override {}
    void RunLost(int) override {}
    void OpenTeach() override {}
    void StartTeach() override {}
    void SendEffect(std::string_view, int, const CardBase*, float) override {}
    void FlySkillIcon(const CardBase&) override {}
    void OpenTip(std::string_view) override {}
    void Confirm(std::string_view, std::function<void(bool)>) override {}
    void OpenFade() override {}
    void LeaveBattle() override {}
    void OpenCardInfo(const CardBase&) override {}
};

}  // namespace game
