#pragma once

#include <string>

#include "game/battle/BattleEnums.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleViews.h"
#include "game/battle/CardViews.h"
#include "game/core/Timer.h"
#include "game/ui/UILogicBase.h"

namespace game {

// The battle screen: the board, the hero, the skill grids and the bottom bar. It shows what the
// rules ask for, each call made an event and played, and hands them the player's taps and
// presses.
class BattleUI : public UILogicInstance<BattleUI>, public BattleEventList {
  public:
    // A new run (or a revive) on BattleLogic::CurrentStage.
    static void Open();

    void OnCreate(UIBehaviourBase* uibase) override;
    void Destroy() override;
    // Ends the run's listeners and closes the panel.
    void Close();
    // Books and saves the run in progress while the screen is up.
    void CheckSave();

    // Draws or plays one event of the rules at once: every presenter call comes here.
    void Play(const BattleEvent& event);
    // A named effect under `node` (a card, the hero) for `seconds`; 0 seconds: until cleared.
    void PlayEffect(std::string_view name, eng::Node* node, float seconds);
    // A picture resource into an image node (a card, the hero, icons, spare weapons).
    void SetPicture(eng::Node* node, std::string_view name);
    // The short scale pulse of an icon or label.
    void PulseNode(eng::Node* node);

    // Cards: shown by the card views.
    CardViews& Cards() { return cards_; }

  protected:
    void Record(BattleEvent event) override { Play(event); }

  private:
    BattleUI() = default;
    friend class UILogicInstance<BattleUI>;
    // Steps the run on the rules' own clock by the frame's game time.
    void OnRunClock(Timer& timer);
    void StopRunClock();
    void WireNode(eng::Node& node, int kind);
    // Taps and long presses on a card node.
    void WireCard(eng::Node& cardNode);
    void PlayEffectAtPlace(std::string_view name, eng::Vec3 local, float seconds, float angleZ);
    void AnimateHero(ECardAnim anim);
    // The hero (already placed) walks there from `from`.
    void SlideHero(eng::Vec3 from);
    void FlyCoinFrom(bool gem, eng::Vec3 from, float seconds);
    void FlySkillIconAt(std::uint64_t serial, int pos);
    void SendEffectFrom(std::string_view name, int skill, std::uint64_t target, float moveSeconds);
    void PopWordIn(std::string_view text, std::string_view color);
    void ShowSellArea(bool armed, std::string_view weaponmodel, int price);
    void ShowChoiceMarkers(int heroPos);
    void ShowGoldCounter(int gold);
    void AddSkillIconOf(int index, int id, std::string_view picture);
    void AddCardSkillIconOf(int id, std::string_view picture);
    void AddSpareWeaponOf(int att, std::string_view picture);
    // The scene node flying effects play under.
    eng::Node* EffectPatent() const;
    // The coin of the run's gold counter, local to the effect parent.
    eng::Vec3 GoldCounterTarget() const;

    CardViews cards_{*this};
    BattleViews views_;
};

}  // namespace game
