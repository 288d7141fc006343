#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattlePresenter.h"

namespace game {

// One thing the rules showed or played, stamped with the rules' own clock. Cards are named by
// serial and board position, never by node, so a list can be played back by whoever owns the
// nodes.
struct BattleEvent {
    enum class Kind {
        Sound,
        // The music `name` at `volume`, looping when `value` is 1.
        Music,
        // An effect on the card `card` at `pos`.
        Effect,
        // An effect flying from hero skill `from`'s icon onto the card `card` at `pos`, or onto
        // the hero when `card` is 0.
        EffectSent,
        HeroEffect,
        // An effect on the effect layer where the card `card` is seen, or at `where` turned
        // `angle` degrees about z when `card` is 0.
        EffectAt,
        // Floating words `name` in `color`.
        Word,
        TopTip,
        CardAnim,
        HeroAnim,
        // A card moved to `pos`; `from` is the position it left.
        CardMoved,
        // The hero moved to `pos`.
        HeroMoved,
        // A card's value as its label shows it.
        CardValue,
        // A card's picture (`name`), the turns its fuse or payouts have left (`value`), a card
        // gone from view.
        CardLook,
        CardTurns,
        CardHidden,
        // The hero's health (`value`), its most (`max`) and weapon value (`att`).
        HeroValues,
        Gold,
        // A coin (a gem when `value` is 1) flying to the gold counter from `where`, from hero
        // skill `from`'s icon or from the sell area.
        Coin,
        SkillCoin,
        SellCoin,
        LowHealth,
        ChoiceTip,
        // The sell area armed (`value` 1) with the picture `name`, selling for `att`.
        SellArea,
        RunLost,
        Teach,
        Tip,
        Confirm,
        Fade,
        Leave,
        // The card information panel showing `info`.
        CardInfo,
        SkillIcon,
        // Cards (the card views' side): a card of kind `value` (an ECardType) came onto the
        // board at `pos`; every card left the screen; its name (`name`); which value label
        // shows (`value`, an ECardValueLabel); its picture shown or hidden (`value`) and turned
        // (`angle` degrees, `value` rounded); the overlay set (`name`) or shown or hidden
        // (`value`); its selection marker shown or hidden (`value`); its effects cleared.
        CardShown,
        CardsCleared,
        CardName,
        CardValueLabel,
        CardPictureShown,
        CardTurned,
        CardOverlay,
        CardOverlayShown,
        CardSelect,
        CardEffectsCleared,
        // The hero's card, the skill icons and the spare weapons: `value` is the hero skill's
        // index, the card skill's id or the spare weapon's index (its value when added).
        HeroName,
        HeroPicture,
        HeroWeapon,
        HeroPlaced,
        HeroEffectsCleared,
        SkillIconsCleared,
        // Hero skill `value` with id `pos` and picture `name`.
        SkillAdded,
        SkillsArranged,
        SkillCharge,
        SkillChargeHidden,
        SkillChargePulse,
        SkillPulse,
        SkillEffect,
        SkillEffectsCleared,
        CardSkillAdded,
        CardSkillRemoved,
        SpareAdded,
        SpareRemoved,
        SparesCleared,
    };
    float at = 0;
    Kind kind = Kind::Sound;
    std::uint64_t card = 0;
    int pos = 0;
    int from = 0;
    int value = 0;
    int max = 0;
    int att = 0;
    ECardAnim anim = ECardAnim::Born;
    // A delay before it starts, or how long it lasts, as the rules give it.
    float seconds = 0;
    std::string name;
    eng::Vec3 where{};
    float angle = 0;
    float volume = 0;
    std::string color;
    std::shared_ptr<const BattleCardInfo> info;
    // A confirm box's answer.
    std::function<void(bool)> answer;
    // Shown as it ends, at once: a playback that drops the timing and keeps the looks.
    bool settled = false;
};

// "0.00 coin flies", "0.27 card 3 die", "0.27 card moved 8>3", ...: one line, for tests and logs.
std::string EventText(const BattleEvent& event);

// A presenter that makes every call an event at the time `clock` gives (0 without one) and
// keeps it, unless a presenter built on it plays each one as it comes (`Record`).
class BattleEventList : public BattlePresenter {
  public:
    BattleEventList() = default;
    explicit BattleEventList(std::function<float()> clock) : clock_(std::move(clock)) {}

    // The events since the last call.
    std::vector<BattleEvent> Take();
    // The answer of the last confirm box, empty when none is open.
    std::function<void(bool)> TakeConfirm();

    void PlayHeroEffect(std::string_view name, float seconds) override;
    void PlayEffectAt(std::string_view name, eng::Vec3 local, float seconds, float angleZ) override;
    void PlaySound(std::string_view name) override;
    void PlayMusic(std::string_view name, float volume, bool loop) override;
    void PopWord(std::string_view text, std::string_view color) override;
    void ShowTopTip(std::string_view text) override;
    void PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) override;
    void PlayHeroAnim(ECardAnim anim) override;
    void RefreshSellArea(bool armed, std::string_view weaponmodel, int price) override;
    void SetLowHealthWarning(bool shown) override;
    void ShowChoiceTip(int heroPos) override;
    void ShowGold(int gold) override;
    void FlyCoin(bool gem, eng::Vec3 from, float seconds) override;
    void RunLost(int gold) override;
    void OpenTeach() override;
    void StartTeach() override;
    void SendEffect(std::string_view name, int skill, const CardBase* target,
                    float moveSeconds) override;
    void FlySkillIcon(const CardBase&) override;
    void OpenTip(std::string_view text) override;
    void Confirm(std::string_view text, std::function<void(bool)> answer) override;
    void OpenFade() override;
    void LeaveBattle() override;
    void OpenCardInfo(const CardBase& card) override;
    void ShowCardValue(const CardBase& card, int value) override;
    void ShowCardLook(const CardBase& card) override;
    void ShowCardTurns(const CardBase& card, int turns) override;
    void HideCard(const CardBase& card) override;
    void ShowHeroValues(int hp, int maxHp, int att) override;
    void MoveCard(const CardBase& card, int from) override;
    void MoveHero(int pos) override;

    // Cards (the card views' side).
    void ShowCard(const CardBase& card) override;
    void ClearCards() override;
    void ShowCardName(const CardBase& card) override;
    void ShowValueLabel(const CardBase& card, ECardValueLabel label) override;
    void ShowCardPicture(const CardBase& card, bool shown) override;
    void TurnCardPicture(const CardBase& card, float degrees) override;
    void SetCardOverlay(const CardBase& card, std::string_view name) override;
    void ShowCardOverlay(const CardBase& card, bool shown) override;
    void ShowCardSelect(const CardBase& card, bool shown) override;
    void PlayCardEffect(const CardBase& card, std::string_view name, float seconds) override;
    void ClearCardEffects(const CardBase& card) override;
    void PlayEffectAtCard(const CardBase& card, std::string_view name, float seconds) override;
    void ClearHeroEffects() override;
    void ShowHeroName(std::string_view name) override;
    void PlaceHero() override;
    void SetHeroPicture(std::string_view name) override;
    void ShowHeroWeapon(std::string_view picture) override;
    void ClearSkillIcons() override;
    void AddSkillIcon(int index, int id, std::string_view picture) override;
    void ArrangeSkillIcons() override;
    void ShowSkillCharge(int index, std::string_view text) override;
    void HideSkillCharge(int index) override;
    void PulseSkillCharge(int index) override;
    void PulseSkillIcon(int index) override;
    void PlaySkillEffect(int index, std::string_view name, float seconds) override;
    void ClearSkillEffects(int index) override;
    void FlyCoinFromSkill(int index, float seconds) override;
    void FlyCoinFromSellArea(float seconds) override;
    void AddCardSkillIcon(int id, std::string_view picture) override;
    void RemoveCardSkillIcon(int id) override;
    void AddSpareWeapon(int att, std::string_view picture) override;
    void RemoveSpareWeapon(int index) override;
    void ClearSpareWeapons() override;
    // Kept (or played) again, stamped now.
    void PresentEvent(const BattleEvent& event) override;

  protected:
    // What becomes of each event as it is made: kept for Take (a confirm box's answer for
    // TakeConfirm).
    virtual void Record(BattleEvent event);

  private:
    BattleEvent Make(BattleEvent::Kind kind) const;
    BattleEvent MakeForCard(BattleEvent::Kind kind, const CardBase& card) const;

    std::function<float()> clock_;
    std::vector<BattleEvent> events_;
    std::function<void(bool)> confirm_;
};

}  // namespace game
