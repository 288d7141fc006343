#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleEvents.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattlePresenter.h"
#include "game/tables/TableTypes.h"
#include "tests/game/battle/RulesDataFixture.h"

namespace testing_battle {

// Writes down what the rules ask the screen to show, one line each ("sound NAME",
// "effect NAME", "word TEXT", "lost GOLD", "card POS select", "hero hp pulse",
// "card POS moved from FROM", "hero moved POS", ...), what each card shows and the hero, skill
// and spare-weapon state the rules tell.
class RecordingPresenter : public game::BattlePresenter {
  public:
    void PlayEffectAt(std::string_view name, eng::Vec3, float, float) override;
    void PlaySound(std::string_view name) override;
    void PlayMusic(std::string_view name, float, bool) override;
    void PopWord(std::string_view text, std::string_view color) override;
    void ShowTopTip(std::string_view text) override;
    void PlayCardAnim(const game::CardBase& card, game::ECardAnim anim, float) override;
    void PlayHeroAnim(game::ECardAnim anim) override;
    void RefreshSellArea(bool armed, std::string_view, int) override;
    void SetLowHealthWarning(bool shown) override { lowHealth = shown; }
    void ShowChoiceTip(int heroPos) override;
    void ShowGold(int gold) override { shownGold = gold; }
    void FlyCoin(bool, eng::Vec3, float) override {}
    void RunLost(int gold) override;
    void OpenTeach() override { events.push_back("teach open"); }
    void StartTeach() override { events.push_back("teach start"); }
    void SendEffect(std::string_view name, int, const game::CardBase*, float) override;
    void FlySkillIcon(const game::CardBase&) override { events.push_back("skillicon fly"); }
    void OpenTip(std::string_view text) override;
    void Confirm(std::string_view text, std::function<void(bool)> answer) override;
    void OpenFade() override { events.push_back("fade"); }
    void LeaveBattle() override { events.push_back("leave"); }
    void OpenCardInfo(const game::CardBase& card) override;

    // Cards (the card views' side): what each card shows, by serial.
    struct CardView {
        bool shown = false;
        bool hidden = false;
        std::string name;
        // As its label shows it.
        std::string value;
        int turns = 0;
        bool picture = true;
        float turned = 0;
        bool overlay = false;
        bool select = false;
    };
    // What the card shows; an empty view for a card never shown.
    const CardView& ViewOf(const game::CardBase& card) const;
    void ShowCard(const game::CardBase& card) override;
    void ClearCards() override { views.clear(); }
    void ShowCardName(const game::CardBase& card) override;
    void ShowCardValue(const game::CardBase& card, int value) override;
    void ShowCardTurns(const game::CardBase& card, int turns) override;
    void ShowCardPicture(const game::CardBase& card, bool shown) override;
    void TurnCardPicture(const game::CardBase& card, float degrees) override;
    void SetCardOverlay(const game::CardBase& card, std::string_view) override;
    void ShowCardOverlay(const game::CardBase& card, bool shown) override;
    void ShowCardSelect(const game::CardBase& card, bool shown) override;
    void MoveCard(const game::CardBase& card, int from) override;
    void HideCard(const game::CardBase& card) override;
    void PlayCardEffect(const game::CardBase&, std::string_view name, float) override;
    void PlayEffectAtCard(const game::CardBase&, std::string_view name, float) override;
    // A playback hands the cards' looks on as events: the views follow them too.
    void PresentEvent(const game::BattleEvent& event) override;
    std::map<std::uint64_t, CardView> views;
    // The hero, the skill icons and the spare weapons as the rules tell them.
    void PlayHeroEffect(std::string_view name, float) override;
    void MoveHero(int pos) override { events.push_back("hero moved " + std::to_string(pos)); }
    void ShowHeroValues(int hp, int maxHp, int att) override;
    void ClearSkillIcons() override;
    void AddSkillIcon(int index, int id, std::string_view) override;
    void ArrangeSkillIcons() override { events.push_back("skills arranged"); }
    void ShowSkillCharge(int index, std::string_view text) override;
    void HideSkillCharge(int index) override { chargeHidden.insert(index); }
    void PlaySkillEffect(int index, std::string_view name, float) override;
    void AddCardSkillIcon(int id, std::string_view) override;
    void RemoveCardSkillIcon(int id) override;
    void AddSpareWeapon(int att, std::string_view) override;
    void RemoveSpareWeapon(int index) override;
    void ClearSpareWeapons() override { spareWeapons.clear(); }

    bool Saw(const std::string& line) const;
    int Count(const std::string& line) const;

    std::vector<std::string> events;
    bool lowHealth = false;
    int shownGold = -1;
    int tipShownFor = 0;
    // Hero skill icons (ids) and charge labels by index, held card-skill icons (ids) in the
    // order shown, spare-weapon buttons (values).
    std::vector<int> skillIcons;
    std::map<int, std::string> charges;
    std::set<int> chargeHidden;
    std::vector<int> cardSkillIcons;
    std::vector<int> spareWeapons;
    // The hero's labels as last shown: "HP/MAX", and the weapon value ("" unarmed).
    std::string heroHp;
    std::string heroAtt;
    // The answer of the last confirm box, called by the test.
    std::function<void(bool)> confirmAnswer;
};

// Rows of every card kind, weapon type and monster type, a small stage table and a fresh
// player; a run started on the timer service, with no scene.
class BattleFixture : public RulesDataFixture {
  protected:
    // Monsters of each behaviour: row 700 + EMonsterType.
    static constexpr int kMonsterOfType = 700;
    // Hero skills of each effect: row 100 + EBattleSkillType.
    static constexpr int kSkillOfType = 100;
    // A stage row, for booking scores.
    static constexpr int kStage = 301;

    BattleFixture();
    ~BattleFixture() override;

    // Installs the rows with hero 1's ability set to `heroSkill`.
    void InstallRows(int heroSkill = 0, std::vector<game::SceneConfig> scenes = {});
    static game::SceneConfig Scene(int id, std::vector<int> monsterIds, std::vector<int> monsterPct,
                                   int otherPct, std::vector<int> otherIds,
                                   std::vector<int> otherPctList);
    // Everything fresh for the next case of a table.
    void NewCase();
    // The tables the game ships, compiled from the source tree; every hero owned.
    void InstallShippedTables();
    // The ids of the installed tables' heroes and stages, in table order.
    static std::vector<int> HeroIds();
    static std::vector<int> StageIds();
    // Starts a run and waits for the choice phase.
    void StartRun(int heroSkill = 0);
    // Replaces the board: "1:monster 601 att=5, 2:gold 7" (kind, optional row, value and
    // key=value fields: face, out, cd, open, state); unnamed positions get empty cards of 1.
    // Hero part after ';': "hp=10 max=20 weapon=400/3 pos=3".
    void SetBoard(const std::string& description);
    // Frames of 0.05 s: timers, then the controller.
    void Step(float seconds);
    // Steps until the choice (or end) phase, at most `seconds`.
    bool RunUntilSettled(float seconds = 10.0f);
    // One tap and the turn played out.
    void Take(int pos);

    game::BattleLogic& Logic() { return game::BattleLogic::Instance(); }
    game::BHero& Hero() { return *Logic().hero; }
    game::CardBase* At(int pos) { return Logic().GetCardBase(pos); }

    RecordingPresenter presenter;
};

}  // namespace testing_battle
