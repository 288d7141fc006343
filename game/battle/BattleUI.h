#pragma once

#include <string>

#include "game/battle/BattleEnums.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattlePresenter.h"
#include "game/battle/BattleViews.h"
#include "game/battle/CardViews.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The battle screen: the board, the hero, the skill grids and the bottom bar. It shows what the
// rules ask for and hands them the player's taps and presses.
class BattleUI : public UILogicInstance<BattleUI>, public BattlePresenter {
  public:
    // A new run (or a revive) on BattleLogic::CurrentStage.
    static void Open();

    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;
    // Ends the run's listeners and closes the panel.
    void Close();
    // Books and saves the run in progress while the screen is up.
    void CheckSave();

    void PlayEffectAt(std::string_view name, eng::Vec3 local, float seconds, float angleZ) override;
    void PlaySound(std::string_view name) override;
    void PlayMusic(std::string_view name, float volume, bool loop) override;
    void PopWord(std::string_view text, std::string_view color) override;
    void ShowTopTip(std::string_view text) override;
    void PlayCardAnim(const CardBase& card, ECardAnim anim, float delay) override;
    void PlayHeroAnim(ECardAnim anim) override;
    void SlideHero(eng::Vec3 from) override;
    void RefreshSellArea(bool armed, std::string_view weaponmodel) override;
    void SetLowHealthWarning(bool shown) override;
    void ShowChoiceTip(int heroPos) override;
    void ShowGold(int gold) override;
    void FlyCoin(bool gem, eng::Vec3 from, float seconds) override;
    void RunLost(int gold) override;
    void OpenTeach() override {
        if (BattleHooks::openTeach)
            BattleHooks::openTeach();
    }
    void StartTeach() override {
        if (BattleHooks::startTeach)
            BattleHooks::startTeach(views_.Hero());
    }
    void SendEffect(std::string_view name, int skill, const CardBase* target,
                    float moveSeconds) override;
    void FlySkillIcon(const CardBase& card) override;
    void OpenTip(std::string_view text) override;
    void Confirm(std::string_view text, std::function<void(bool)> answer) override;
    void OpenFade() override;
    void LeaveBattle() override;
    void OpenCardInfo(const CardBase& card) override;
    // A named effect under `node` (a card, the hero) for `seconds`; 0 seconds: until cleared.
    void PlayEffect(std::string_view name, eng::Node* node, float seconds);
    // A picture resource into an image node (a card, the hero, icons, spare weapons).
    void SetPicture(eng::Node* node, std::string_view name);
    // The short scale pulse of an icon or label.
    void PulseNode(eng::Node* node);

    // Cards: shown by the card views.
    CardViews& Cards() { return cards_; }
    void ShowCard(const CardBase& card) override { cards_.Show(card); }
    void ClearCards() override { cards_.Clear(transform.Get()); }
    void ShowCardName(const CardBase& card) override { cards_.ShowName(card); }
    void ShowCardValue(const CardBase& card, int value) override { cards_.ShowValue(card, value); }
    void ShowValueLabel(const CardBase& card, ECardValueLabel label) override {
        cards_.ShowValueLabel(card, label);
    }
    void SetCardPicture(const CardBase& card, std::string_view name) override {
        cards_.SetPicture(card, name);
    }
    void ShowCardPicture(const CardBase& card, bool shown) override {
        cards_.ShowPicture(card, shown);
    }
    void TurnCardPicture(const CardBase& card, float degrees) override {
        cards_.TurnPicture(card, degrees);
    }
    void SetCardOverlay(const CardBase& card, std::string_view name) override {
        cards_.SetOverlay(card, name);
    }
    void ShowCardOverlay(const CardBase& card, bool shown) override {
        cards_.ShowOverlay(card, shown);
    }
    void ShowCardSelect(const CardBase& card, bool shown) override {
        cards_.ShowSelect(card, shown);
    }
    void ShowCardTurns(const CardBase& card, int turns) override { cards_.ShowTurns(card, turns); }
    void MoveCard(const CardBase& card, int) override { cards_.Move(card); }
    void HideCard(const CardBase& card) override { cards_.Hide(card); }
    void PlayCardEffect(const CardBase& card, std::string_view name, float seconds) override {
        PlayEffect(name, cards_.NodeOf(card), seconds);
    }
    void ClearCardEffects(const CardBase& card) override { cards_.ClearEffects(card); }
    void PlayEffectAtCard(const CardBase& card, std::string_view name, float seconds) override {
        PlayEffectAt(name, cards_.PlaceOf(card), seconds, 0);
    }
    // The hero, the skill icons and the spare weapons, drawn by views_.
    void PlayHeroEffect(std::string_view name, float seconds) override;
    void ClearHeroEffects() override;
    void ShowHeroName(std::string_view name) override { views_.ShowHeroName(name); }
    void PlaceHero() override { views_.PlaceHero(); }
    void SetHeroPicture(std::string_view name) override;
    void ShowHeroWeapon(std::string_view picture) override;
    void ShowHeroValues(int hp, int maxHp, int att) override {
        views_.ShowHeroValues(hp, maxHp, att);
    }
    void MoveHero(int pos) override { SlideHero(views_.MoveHero(pos)); }
    void ClearSkillIcons() override { views_.ClearSkillIcons(); }
    void AddSkillIcon(int index, int id, std::string_view picture) override;
    void ArrangeSkillIcons() override { views_.ArrangeSkillIcons(); }
    void ShowSkillCharge(int index, std::string_view text) override {
        views_.ShowSkillCharge(index, text);
    }
    void HideSkillCharge(int index) override { views_.HideSkillCharge(index); }
    void PulseSkillCharge(int index) override { PulseNode(views_.SkillCharge(index)); }
    void PulseSkillIcon(int index) override { PulseNode(views_.SkillIcon(index)); }
    void PlaySkillEffect(int index, std::string_view name, float seconds) override {
        PlayEffect(name, views_.SkillIcon(index), seconds);
    }
    void ClearSkillEffects(int index) override;
    void FlyCoinFromSkill(int index, float seconds) override {
        FlyCoin(false, views_.SkillCoinFrom(index), seconds);
    }
    void FlyCoinFromSellArea(float seconds) override {
        FlyCoin(false, views_.SellAreaFrom(), seconds);
    }
    void AddCardSkillIcon(int id, std::string_view picture) override;
    void RemoveCardSkillIcon(int id) override { views_.RemoveCardSkillIcon(id); }
    void AddSpareWeapon(int att, std::string_view picture) override;
    void RemoveSpareWeapon(int index) override { views_.RemoveSpareWeapon(index); }
    void ClearSpareWeapons() override { views_.ClearSpareWeapons(); }

  private:
    BattleUI() = default;
    friend class UILogicInstance<BattleUI>;
    void WireNode(eng::Node& node, int kind);
    // Taps and long presses on a card node.
    void WireCard(eng::Node& cardNode);
    // The scene node flying effects play under.
    eng::Node* EffectPatent() const;
    // The coin of the run's gold counter, local to the effect parent.
    eng::Vec3 GoldCounterTarget() const;

    CardViews cards_{*this};
    BattleViews views_;
};

}  // namespace game
