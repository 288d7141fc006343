/*
 * Tests how hero skills charge, fire and refill, and how card skills are held and played. Hero
 * skills are first written to the shared GameData, and InitNewBattle then turns them into the
 * battle's own skills, so StartWithSkills prepares the player before it starts a run. A test
 * usually lays out cards with SetBoard, adds charge or plays a card skill, and reads the result
 * from the logic and from what the presenter recorded. Some effects land at once and others only
 * after Step has moved time on, so the place of each Step matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleSkill.h"
#include "game/battle/Cards.h"
#include "game/player/EChengjiuType.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

// The numbers in these tests follow two sums: power is 3 + level - 1, and the charge needed is 5 -
// level + 1, less what the passive takes off. Level 4 without the passive gives power 6 and a need
// of 2, which is why many tests charge by 2.
class SkillTest : public BattleFixture {
  protected:
    // Starts a run with these (skill type, level) hero skills chosen, in this order.
    void StartWithSkills(std::vector<std::pair<int, int>> skills, int heroSkill = 0) {
        InstallRows(heroSkill);
        GameData& player = GameData::Instance();
        player.Init();
        player.TeachID = 1;
        // Emptied after Init, so the run has just the skills the test lists, whatever Init left
        // selected.
        player.SelectSkillList.clear();
        for (auto [type, level] : skills) {
            player.SetSkill(kSkillOfType + type, level);
            player.SelectSkillList.push_back(kSkillOfType + type);
        }
        // Has to follow the loop: the battle takes its skills from the levels and the selection
        // stored there.
        Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
        RunUntilSettled();
    }
    // A missing type records a non-fatal failure and returns the first skill, so the caller still
    // gets a valid reference. This needs at least one chosen skill; the tests that start with none
    // do not call it.
    BattleSkill& Skill(int type) {
        for (const auto& skill : Logic().BattleSkillList)
            if (skill->ID == kSkillOfType + type)
                return *skill;
        ADD_FAILURE() << "no skill of type " << type;
        return *Logic().BattleSkillList.front();
    }
    // The presenter keeps charge labels by the skill's index in the battle, not by its type.
    std::string SkillLabel(int type) { return presenter.charges[Skill(type).index]; }
    static int Counter(EChengjiuType type) {
        return GameData::Instance().Chengjiu[static_cast<std::size_t>(type)];
    }
    // Looks at the icons on screen, which can lag behind Logic().CardSkillList for a frame after a
    // skill is played.
    bool HoldsIcon(int id) const {
        const std::vector<int>& held = presenter.cardSkillIcons;
        return std::find(held.begin(), held.end(), id) != held.end();
    }
};

TEST_F(SkillTest, NumbersComeFromRowLevelAndPassive) {
    StartWithSkills({{EBSkillType_addHp, 2}, {EBSkillType_DecSkillCD, 1}});
    // The passive gives 1 + 3 - 1 = 3 charges off every skill.
    EXPECT_EQ(Logic().heroSkillCDDecNum, 3);
    const BattleSkill& heal = Skill(EBSkillType_addHp);
    // Level 2 gives 3 + 2 - 1 = 4.
    EXPECT_EQ(heal.power, 4);
    // 5 - 2 - 3 + 1 = 1.
    EXPECT_EQ(heal.MAXCD, 1);
    // CD counts down from MAXCD to 0, so a new run starts with the whole need still to go.
    EXPECT_EQ(heal.CD, 1);
    EXPECT_EQ(SkillLabel(EBSkillType_addHp), "1");
    EXPECT_TRUE(presenter.chargeHidden.count(Skill(EBSkillType_DecSkillCD).index));
    EXPECT_FALSE(presenter.chargeHidden.count(heal.index));
    // The saved selection is sorted and an icon is made for each id, in that order.
    EXPECT_EQ(GameData::Instance().SelectSkillList,
              (std::vector<int>{kSkillOfType + 1, kSkillOfType + 4}));
    EXPECT_EQ(presenter.skillIcons, (std::vector<int>{101, 104}));
    EXPECT_TRUE(presenter.Saw("skills arranged"));
}

TEST_F(SkillTest, ANeedOfNoChargeIsRaisedToOne) {
    // The level 3 passive takes off 3 + 3 - 1 = 5, so the sum is 5 - 5 - 5 + 1 = -4. The lower
    // limit of 1 keeps the skill chargeable.
    StartWithSkills({{EBSkillType_addHp, 5}, {EBSkillType_DecSkillCD, 3}});
    EXPECT_EQ(Skill(EBSkillType_addHp).MAXCD, 1);
}

TEST_F(SkillTest, SurplusChargeIsLostAndTheSkillRecharges) {
    StartWithSkills({{EBSkillType_addHp, 4}});
    BattleSkill& heal = Skill(EBSkillType_addHp);
    ASSERT_EQ(heal.MAXCD, 2);
    SetBoard(";hp=5 max=20");
    // Three units go into a need of two. The skill fires once, and the third unit is dropped.
    Logic().ChangeBattleSkillCD(3);
    EXPECT_EQ(Hero().HP, 5 + heal.power);
    EXPECT_EQ(heal.CD, 0);
    EXPECT_EQ(SkillLabel(EBSkillType_addHp), "");
    EXPECT_TRUE(presenter.Saw("send jineng_huixue_effectpkg"));
    // The refill comes after a short delay. It returns to the full 2 and not to 1, which shows
    // that the surplus unit was not carried over.
    Step(0.35f);
    EXPECT_EQ(heal.CD, 2);
    EXPECT_EQ(SkillLabel(EBSkillType_addHp), "2");
    EXPECT_TRUE(presenter.Saw("effect huixue_yici_effectpkg"));
    Logic().ChangeBattleSkillCD(1);
    EXPECT_EQ(heal.CD, 1);
    // One unit leaves 1 still to go, so no second heal has happened.
    EXPECT_EQ(Hero().HP, 5 + heal.power);
}

TEST_F(SkillTest, ArmedPotionBlastWaitsWhileOthersCharge) {
    StartWithSkills({{EBSkillType_addHp, 4}, {EBSkillType_yaoshuiBaozhao, 4}});
    BattleSkill& blast = Skill(EBSkillType_yaoshuiBaozhao);
    BattleSkill& heal = Skill(EBSkillType_addHp);
    // Both skills need 2. The heal fires by itself, while the blast only becomes armed and waits
    // for a press on a potion.
    Logic().ChangeBattleSkillCD(2);
    EXPECT_EQ(blast.CD, 0);
    // Gives the heal ample time to refill, so only the blast is still at 0.
    Step(1.0f);
    EXPECT_EQ(blast.CD, 0) << "an armed blast stays armed";
    EXPECT_EQ(heal.CD, 2);
    Logic().ChangeBattleSkillCD(1);
    // More charge does not push an armed skill below 0.
    EXPECT_EQ(blast.CD, 0);
    EXPECT_EQ(heal.CD, 1);
    EXPECT_EQ(Logic().ArmedPotionBlast(), &blast);
}

TEST_F(SkillTest, PotionBlastStrikesItsNeighbours) {
    struct Case {
        int potion;
        std::vector<int> struck;
    };
    // Positions 1 to 5 are the front row and 6 to 10 the back row, with 5 between the two cards of
    // a column. A blast strikes left, right and the other card of the column: 3 strikes 2, 4 and
    // 8, but 5 does not strike 6, which begins the other row.
    const std::vector<Case> cases{{1, {2, 6}}, {3, {4, 2, 8}}, {5, {4, 10}},
                                  {6, {7, 1}}, {8, {9, 7, 3}}, {10, {9, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("potion at " + std::to_string(c.potion));
        // A new run for each position keeps the charge and the struck cards of the last one out of
        // this one.
        NewCase();
        StartWithSkills({{EBSkillType_yaoshuiBaozhao, 4}});
        std::string board;
        for (int pos = 1; pos <= 10; ++pos) {
            if (!board.empty())
                board += ", ";
            board += std::to_string(pos) + (pos == c.potion ? ":cure 3" : ":monster 600 att=9");
        }
        SetBoard(board);
        Logic().ChangeBattleSkillCD(2);
        Logic().LangPressAt(c.potion);
        for (int pos = 1; pos <= 10; ++pos) {
            if (pos == c.potion)
                continue;
            const bool struck = std::find(c.struck.begin(), c.struck.end(), pos) != c.struck.end();
            // The potion's own value is the damage: 9 - 3 = 6. The skill's power, 6 at this level,
            // would have left 3.
            EXPECT_EQ(At(pos)->Att, struck ? 6 : 9) << "position " << pos;
        }
        // The pressed potion is used up by the blast.
        EXPECT_EQ(At(c.potion)->Att, 0);
        EXPECT_EQ(Skill(EBSkillType_yaoshuiBaozhao).CD, 2) << "the blast is spent";
        EXPECT_EQ(Logic().battleState, EBattle_choice_effect);
    }
}

TEST_F(SkillTest, BlastSparesItemsAndPressWithoutSkillOpensInfo) {
    StartWithSkills({{EBSkillType_yaoshuiBaozhao, 4}});
    // The neighbours of 3 are 2, 4 and 8. The potion of 2 should take the poison from 4 to 2 and
    // the spikes from 3 to 1.
    SetBoard("1:gold 5, 2:poison 4, 3:cure 2, 4:weapon 400 5, 8:spikes 3");
    // Not armed yet: the press opens the card's info.
    Logic().LangPressAt(3);
    EXPECT_TRUE(presenter.Saw("cardinfo 3"));
    EXPECT_EQ(At(3)->Att, 2);
    Logic().ChangeBattleSkillCD(2);
    // Armed, but the press is on a weapon: info again.
    Logic().LangPressAt(4);
    EXPECT_TRUE(presenter.Saw("cardinfo 4"));
    // This press still blasts, so the one on the weapon did not use up the armed skill.
    Logic().LangPressAt(3);
    EXPECT_EQ(At(2)->Att, 2) << "poison potions are struck";
    EXPECT_EQ(At(4)->Att, 5) << "weapons are spared";
    EXPECT_EQ(At(8)->Att, 1) << "spikes are struck";
}

TEST_F(SkillTest, HeroSkillEffects) {
    StartWithSkills({{EBSkillType_decmonsterHp, 4},
                     {EBSkillType_addWeaponPower, 4},
                     {EBSkillType_AddGoodItem, 4},
                     {EBSkillType_AddGold, 4}});
    // Power 3 + 4 - 1 = 6 each.
    SetBoard(
        "1:monster 600 att=6, 2:monster 600 att=9, 3:cure 2, 4:weapon 400 37, 5:weapon 400 3;"
        "hp=20 max=20 weapon=400/5");
    const int kills = Counter(EChengjiuType::Echengjiu_killmonster);
    const int goldBefore = Logic().gold;
    // All four skills need 2, so this one call fires them together.
    Logic().ChangeBattleSkillCD(2);
    EXPECT_EQ(At(1)->Att, 0);
    EXPECT_TRUE(At(1)->bWeaponAttack);
    EXPECT_EQ(At(2)->Att, 3);
    EXPECT_EQ(Counter(EChengjiuType::Echengjiu_killmonster), kills + 1);
    // The worn weapon gains the power: 5 + 6 = 11.
    EXPECT_EQ(Hero().Att, 11);
    EXPECT_EQ(At(3)->Att, 8);
    // 37 + 6 = 43 is cut to 2 * 20 = 40, while the weapon at 5 simply goes from 3 to 9.
    EXPECT_EQ(At(4)->Att, 40) << "weapon cards rise to twice MaxHp at most";
    EXPECT_EQ(At(5)->Att, 9);
    EXPECT_EQ(Logic().gold, goldBefore + 6);
}

TEST_F(SkillTest, WeaponPowerCapsAndSkipsShield) {
    StartWithSkills({{EBSkillType_addWeaponPower, 4}});
    SetBoard(";hp=20 max=20 weapon=400/37");
    Logic().ChangeBattleSkillCD(2);
    // The worn weapon has the same limit as weapon cards: 43 is cut to 40.
    EXPECT_EQ(Hero().Att, 40);
    // Lets the skill refill to 2. The next charge then fires it again, this time with the shield
    // worn.
    Step(0.5f);
    SetBoard(";hp=20 max=20 weapon=410/4");
    Logic().ChangeBattleSkillCD(2);
    EXPECT_EQ(Hero().Att, 4);
}

TEST_F(SkillTest, WeaponSkillsHandOverAWeaponOfTheirRows) {
    struct Case {
        int type;
        std::vector<int> rows;
    };
    const Case cases[] = {{EBSkillType_AddWeapon, {400, 405, 407, 408}},
                          {EBSkillType_AddWeapon2, {401, 402, 403}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skill type " + std::to_string(c.type));
        NewCase();
        StartWithSkills({{c.type, 4}});
        // With no weapon worn beforehand, the one found later must come from the skill.
        SetBoard(";hp=20 max=20 weapon=none");
        Logic().ChangeBattleSkillCD(2);
        ASSERT_NE(Hero().weapon, nullptr);
        // Any row of the set is accepted, so the test does not depend on which one is handed over.
        EXPECT_NE(std::find(c.rows.begin(), c.rows.end(), Hero().weapon->ID), c.rows.end());
        // The weapon's value is the skill's power, 3 + 4 - 1 = 6.
        EXPECT_EQ(Hero().Att, 6);
        EXPECT_TRUE(presenter.Saw("send jineng_wuqi_effectpkg"));
    }
}

TEST_F(SkillTest, TipShowsPowerAndChargeExceptForPassive) {
    StartWithSkills({{EBSkillType_addHp, 1}, {EBSkillType_DecSkillCD, 1}});
    EXPECT_EQ(Skill(EBSkillType_addHp).TipText().find("[FFBD00][row101]:[ffffff]desc1\n"), 0u);
    // At level 1 the power is 3 + 1 - 1 = 3.
    EXPECT_NE(Skill(EBSkillType_addHp).TipText().find(":3\n"), std::string::npos);
    const std::string passive = Skill(EBSkillType_DecSkillCD).TipText();
    EXPECT_EQ(std::count(passive.begin(), passive.end(), '\n'), 2);
    Logic().SkillClick(Skill(EBSkillType_addHp).index);
    EXPECT_TRUE(presenter.Saw("tip " + Skill(EBSkillType_addHp).TipText()));
}

TEST_F(SkillTest, CardSkillsAreHeldUpToThree) {
    StartWithSkills({});
    for (int id : {516, 517, 518, 519})
        Logic().AddCardSkill(id, nullptr);
    // The fourth skill is turned away; it does not push out the oldest.
    EXPECT_EQ(Logic().CardSkillList, (std::vector<int>{516, 517, 518}));
    EXPECT_TRUE(HoldsIcon(518));
    EXPECT_FALSE(HoldsIcon(519));
    // Playing is only for the choice phase.
    Logic().battleState = EBattle_card_check;
    Logic().PlayCardSkill(518);
    // A refused play leaves the skill in the hand.
    EXPECT_EQ(Logic().CardSkillList.size(), 3u);
    Logic().battleState = EBattle_choice;
    const int played = Counter(EChengjiuType::Echengjiu_use100cardskill);
    Logic().PlayCardSkill(517);
    EXPECT_EQ(Logic().CardSkillList, (std::vector<int>{516, 518}));
    // The list changes at once, but the icon needs a frame to go.
    Step(0.05f);
    EXPECT_FALSE(HoldsIcon(517));
    EXPECT_EQ(Counter(EChengjiuType::Echengjiu_use100cardskill), played + 1);
}

TEST_F(SkillTest, SheepTurnsTheStrongestMonsterOrNothing) {
    StartWithSkills({});
    SetBoard("1:gold 3, 2:cure 2");
    Logic().AddCardSkill(516, nullptr);
    Logic().PlayCardSkill(516);
    EXPECT_TRUE(Logic().CardSkillList.empty()) << "spent even without a target";
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    EXPECT_FALSE(presenter.Saw("sound bianyang_soundpkg"));

    SetBoard("1:monster 600 att=7, 2:monster 601 att=9, 4:monster 602 att=9");
    Logic().AddCardSkill(516, nullptr);
    Logic().PlayCardSkill(516);
    // The monster goes at once and its replacement comes later, so the position is empty in
    // between.
    EXPECT_EQ(At(2), nullptr);
    EXPECT_EQ(Logic().battleState, EBattle_choice_effect);
    Step(0.3f);
    ASSERT_NE(At(2), nullptr);
    EXPECT_EQ(At(2)->ID, 623);
    EXPECT_EQ(At(2)->Att, 1);
    EXPECT_EQ(At(4)->Att, 9) << "the first of equals is chosen";
    EXPECT_TRUE(presenter.Saw("sound bianyang_soundpkg"));
}

TEST_F(SkillTest, MeteorAndGoldTouch) {
    StartWithSkills({});
    SetBoard(
        "1:monster 600 att=4, 2:gold 3, 3:cure 2, 4:goodbox, 5:gem 4, 6:gold 1, 7:gold 1, "
        "8:gold 1, 9:gold 1, 10:gold 1");
    Logic().AddCardSkill(519, nullptr);
    Logic().PlayCardSkill(519);
    // 4 - 5 = -1, and the value may stay below zero until the dead card is cleared.
    EXPECT_LE(At(1)->Att, 0) << "a monster of 4 loses 5";
    EXPECT_TRUE(At(1)->bWeaponAttack);
    EXPECT_EQ(At(3)->Att, 2) << "only monsters are struck";
    EXPECT_TRUE(presenter.Saw("sound huoqiu_soundpkg"));
    ASSERT_TRUE(RunUntilSettled());
    // The cure at 3 stops the front row's gold at two cards, so the one at 1 cannot belong to a
    // run of three that turns into gems.
    EXPECT_EQ(At(1)->cardType, ECard_gold);

    SetBoard(
        "1:gate, 2:gold 3, 3:goodbox, 4:gem 4, 5:gold 2, 6:gold 1, 7:gold 1, 8:gold 1, "
        "9:gold 1, 10:gold 1");
    Logic().AddCardSkill(520, nullptr);
    Logic().PlayCardSkill(520);
    EXPECT_EQ(At(1), nullptr);
    Step(0.3f);
    ASSERT_NE(At(1), nullptr);
    EXPECT_EQ(At(1)->cardType, ECard_gold);
    EXPECT_EQ(At(3)->cardType, ECard_goodBox);
    // The new gold takes the gate's place and is not an extra card.
    EXPECT_EQ(Logic().cardList.size(), 10u);
}

TEST_F(SkillTest, PoisonAndHealCardSkills) {
    StartWithSkills({});
    SetBoard("1:monster 600 att=5, 2:monster 600 att=1;hp=3 max=20");
    Hero().AiState = AState_poison;
    Logic().AddCardSkill(517, nullptr);
    Logic().AddCardSkill(518, nullptr);
    Logic().PlayCardSkill(517);
    EXPECT_EQ(presenter.Count("effect zhongdu_yici_effectpkg"), 2);
    // The second skill can only be played once the choice phase is back.
    ASSERT_TRUE(RunUntilSettled());
    Logic().PlayCardSkill(518);
    EXPECT_EQ(Hero().HP, 20);
    EXPECT_EQ(Hero().AiState, AState_noraml);
}

TEST_F(SkillTest, CollectingASkillCardFliesItsIcon) {
    StartWithSkills({});
    SetBoard("3:skill 517");
    Take(3);
    EXPECT_EQ(Logic().CardSkillList, (std::vector<int>{517}));
    EXPECT_TRUE(presenter.Saw("skillicon fly"));
    EXPECT_TRUE(HoldsIcon(517));
}

TEST_F(SkillTest, HeldCardSkillsSurviveARevive) {
    StartWithSkills({});
    Logic().AddCardSkill(519, nullptr);
    // Set before InitNewBattle, which then keeps the held skills instead of starting with none.
    Logic().bMovieRevive = true;
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
    EXPECT_EQ(Logic().CardSkillList, (std::vector<int>{519}));
    // Exactly one icon: the restart shows the held skill again without doubling it.
    EXPECT_EQ(presenter.cardSkillIcons, (std::vector<int>{519}));
}

}  // namespace
}  // namespace testing_battle
