/*
 * Plays battle rules on boards written as text and checks what hazards, items, chests and dying
 * monsters do to the hero, the gold and the other cards. A test starts a run, lays out a board
 * with SetBoard, sets it off by a click, a take or a forced round check, and reads the outcome
 * through Hero, Logic and At. Replacement cards appear with time, so they are read after the clock
 * has been stepped. Positions 1 to 10 act as two rows of five, so 3 and 8 share a column.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/BattleFuncion.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class HazardTest : public BattleFixture {
  protected:
    // Called again for each table row, so health, gold and cards left by one row can't reach the
    // next. The ability goes both to the installed rows and to the run.
    void Start(int ability = 0) {
        NewCase();
        InstallRows(ability);
        StartRun(ability);
    }
};

// Taking the card at 3 with the hero at 3 and full health 10 unless the board says otherwise.
TEST_F(HazardTest, TakingHazardsAndItems) {
    struct Case {
        const char* name;
        int ability;
        const char* board;
        int heroHp, heroAtt, gold;
    };
    // Poison stops at 1 health: 4 - 9 gives 1. For the assassin 15 + 6 ends at 20, not 21. A
    // shield of 5 drops to 0 under spikes of 4 and the hero loses nothing, while a trap of 5
    // leaves the shield at 5 and costs 5 health.
    const std::vector<Case> cases{
        {"healing potion", 0, "3:cure 5; hp=3 weapon=none", 8, 0, 0},
        {"poison never kills", 0, "3:poison 9; hp=4 weapon=none", 1, 0, 0},
        {"poison adds to an assassin's sword", EHSkill_Cike, "3:poison 6; weapon=400/15", 10, 20,
         0},
        {"poison heals an alchemist", EHSkill_fangshi, "3:poison 4; hp=5", 9, 10, 0},
        {"gold", 0, "3:gold 6", 10, 10, 6},
        {"gold pays double with the ability", EHSkill_GoldDouble, "3:gold 6", 10, 10, 12},
        {"red gem is never doubled", EHSkill_GoldDouble, "3:gem 6", 10, 10, 6},
        {"spikes facing down", 0, "3:spikes 4 out=1 face=down", 6, 10, 0},
        {"spikes out 1 facing left", 0, "3:spikes 4 out=1 face=left", 10, 10, 0},
        {"spikes out 2 facing left", 0, "3:spikes 4 out=2 face=left", 6, 10, 0},
        {"spikes out 2 facing up", 0, "3:spikes 4 out=2 face=up", 10, 10, 0},
        {"spikes out 3 facing right", 0, "3:spikes 4 out=3 face=right", 6, 10, 0},
        {"spikes ignored by the spike ability", EHSkill_jianci, "3:spikes 4 out=3 face=down", 10,
         10, 0},
        {"spikes break a shield whatever the facing", 0, "3:spikes 4 out=1 face=up; weapon=410/5",
         10, 0, 0},
        {"open trap", 0, "3:trap 5 open=1", 5, 10, 0},
        {"closed trap", 0, "3:trap 5 open=0", 10, 10, 0},
        {"trap through a shield", 0, "3:trap 5 open=1; weapon=410/5", 5, 5, 0},
        {"flame thrower facing up hurts the hero", 0, "3:fire 4 face=up", 6, 10, 0},
        {"flame thrower facing right spares the hero", 0, "3:fire 4 face=right", 10, 10, 0},
        {"flame thrower facing right breaks a shield", 0, "3:fire 4 face=right; weapon=410/5", 10,
         0, 0},
        {"flame ability", EHSkill_penghuo, "3:fire 4 face=down", 10, 10, 0},
        {"bomb is not taken", 0, "3:bomb 9", 10, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.ability);
        SetBoard(c.board);
        Logic().CardClickAt(3);
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(Hero().HP, c.heroHp);
        EXPECT_EQ(Hero().Att, c.heroAtt);
        EXPECT_EQ(Logic().gold, c.gold);
    }
}

TEST_F(HazardTest, GoldMinePaysThreeTimes) {
    Start();
    SetBoard("3:mine");
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        // The payout is measured per use, because gold adds up over the three takes.
        const int before = Logic().gold;
        Take(3);
        EXPECT_GE(Logic().gold - before, 5);
        EXPECT_LE(Logic().gold - before, 10);
        // Comparing two bools checks both sides: still a mine after uses 1 and 2, something else
        // after use 3.
        EXPECT_EQ(At(3)->cardType == ECard_Jinkuang, use < 3);
    }
}

TEST_F(HazardTest, FlameStrikesAlongItsLine) {
    struct Case {
        const char* board;
        int heroPos;
        std::vector<int> struck;
        bool hurtsHero;
    };
    // Facing up or down gives the same result. From 3 the flame reaches card 8 and the hero; from
    // 8 it reaches card 3 but not the hero standing there. Sideways it strikes direct neighbours:
    // 7 hits 6 and 8, while 6, at the row's end, has just 7.
    const std::vector<Case> cases{
        {"8:fire 3 face=down", 3, {3}, false},     {"8:fire 3 face=up", 3, {3}, false},
        {"3:fire 3 face=down", 3, {8}, true},      {"3:fire 3 face=up", 3, {8}, true},
        {"7:fire 3 face=right", 2, {6, 8}, false}, {"6:fire 3 face=left", 1, {7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        Start(EHSkill_Daozei);
        std::string board = std::string(c.board);
        // Fills the positions the case doesn't name with potions of 9, so a strike of 3 shows as
        // 6. Searching from position 0 makes rfind a starts-with check, and the colon keeps 1 from
        // matching 10.
        for (int pos = 1; pos <= 10; ++pos)
            if (std::string(c.board).rfind(std::to_string(pos) + ":", 0) != 0)
                board += ", " + std::to_string(pos) + ":cure 9";
        SetBoard(board + "; pos=" + std::to_string(c.heroPos));
        const int firePos = std::stoi(c.board);
        Logic().CardClickAt(firePos);
        // Read with no step in between: the strike must land within the click itself.
        for (int pos = 1; pos <= 10; ++pos) {
            if (pos == firePos)
                continue;
            SCOPED_TRACE(pos);
            const bool struck = std::find(c.struck.begin(), c.struck.end(), pos) != c.struck.end();
            EXPECT_EQ(At(pos)->Att, struck ? 6 : 9);
        }
        EXPECT_EQ(Hero().HP, c.hurtsHero ? 7 : 10);
    }
}

TEST_F(HazardTest, BlastDamageByKind) {
    struct Case {
        const char* target;
        ECardType after;  // once the turn has played out
        int att;
    };
    // The flame of 6 removes gold 4, turns a monster of 5 into gold, cuts the potion from 9 to 3
    // and leaves the chest in place. A weapon gains instead: 2 + 6 = 8. An att of -1 is not
    // checked.
    const std::vector<Case> cases{
        {"4:gold 4", ECard_null, 1},
        {"4:cure 9", ECard_cure_addHP, 3},
        {"4:monster 600 att=5", ECard_gold, -1},
        {"4:goodbox", ECard_goodBox, -1},
        {"4:weapon 407 att=2", ECard_weapon, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Start(EHSkill_Daozei);
        SetBoard(std::string("3:fire 6 face=right, ") + c.target + "; pos=1");
        Logic().CardClickAt(3);
        ASSERT_TRUE(RunUntilSettled());
        // A destroyed card leaves an empty card of its own constructor value; check only kinds.
        EXPECT_EQ(At(4)->cardType, c.after);
        if (c.att >= 0 && c.after != ECard_null) {
            EXPECT_EQ(At(4)->Att, c.att);
        }
    }
}

TEST_F(HazardTest, BombAndExplosiveReach) {
    struct Case {
        const char* kind;
        int pos, heroPos;
        std::vector<int> struck;
        bool hurtsHero;
    };
    // A bomb reaches the cards beside it and the one across the rows: 3 strikes 2, 4 and 8, the
    // corner 1 just 2 and 6. From 8 it spares a hero at 3, whereas the tnt at 8 hurts that hero
    // too.
    const std::vector<Case> cases{
        {"bomb", 1, 1, {2, 6}, true},   {"bomb", 3, 3, {2, 4, 8}, true},
        {"bomb", 5, 3, {4, 10}, false}, {"bomb", 8, 3, {3, 7, 9}, false},
        {"bomb", 10, 5, {5, 9}, false}, {"tnt", 8, 3, {3}, true},
        {"tnt", 2, 3, {7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.pos);
        Start();
        std::string board = std::to_string(c.pos) + ":" + c.kind + " 3 cd=1";
        for (int pos = 1; pos <= 10; ++pos)
            if (pos != c.pos)
                board += ", " + std::to_string(pos) + ":cure 9";
        SetBoard(board + "; pos=" + std::to_string(c.heroPos));
        // With cd=1 the fuse is on its last turn, so entering the round check sets the card off at
        // once, without a click or a step.
        Logic().ChangeState(EBattle_card_round_check);
        for (int pos = 1; pos <= 10; ++pos) {
            if (pos == c.pos)
                continue;
            SCOPED_TRACE(pos);
            const bool struck = std::find(c.struck.begin(), c.struck.end(), pos) != c.struck.end();
            EXPECT_EQ(At(pos)->Att, struck ? 6 : 9);
        }
        EXPECT_EQ(At(c.pos)->Att, 0);
        EXPECT_EQ(Hero().HP, c.hurtsHero ? 7 : 10);
        EXPECT_TRUE(presenter.Saw("sound baozha_soundpkg"));
    }
}

TEST_F(HazardTest, ChestsReplaceThemselves) {
    struct Case {
        const char* kind;
        int stage;
    };
    for (const Case& c : std::vector<Case>{{"goodbox", 1}, {"badbox", 301}}) {
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.kind << " seed " << seed);
            Start();
            Logic().CurrentStage = c.stage;
            SetBoard(std::string("3:") + c.kind);
            Logic().CardClickAt(3);
            // The chest draws during the step, after the click. Drawing r and then setting the
            // same seed again gives the chest that same r, so the test knows which branch to
            // expect. This holds only while nothing else draws before the chest does.
            game::BattleFuncion::SetRandomSeed(seed);
            const int r = game::BattleFuncion::GetRandom(0, 100);
            game::BattleFuncion::SetRandomSeed(seed);
            Step(0.35f);
            CardBase* card = At(3);
            ASSERT_NE(card, nullptr);
            if (std::string(c.kind) == "goodbox") {
                EXPECT_EQ(card->cardType, r < 80 ? ECard_gold : ECard_cure_addHP);
                EXPECT_EQ(GameData::Instance().Chengjiu[5], 1);
            } else if (r < 80) {
                ASSERT_EQ(card->cardType, ECard_monster);
                EXPECT_GE(card->Att, 3);
                EXPECT_LE(card->Att, 6);
                EXPECT_GE(card->ID, 600);
                EXPECT_LE(card->ID, 603);
            } else {
                EXPECT_EQ(card->cardType, ECard_poison_decHP);
            }
        }
    }
}

TEST_F(HazardTest, GoblinLeavesGoldWorthWhatItStole) {
    Start();
    SetBoard("3:monster " + std::to_string(700 + EMType_steal_gold) +
             " att=8 stolen=2; weapon=400/20");
    auto goblin = Logic().GetCardPtr(3);
    // Matches att=8, so half of either value is 4.
    goblin->MaxAtt = 8;
    BattleFuncion::SetRandomSeed(5);
    Logic().CardClickAt(3);
    Step(0.9f);
    // Constructor value of gold (3 to 7) plus 8 / 2 plus the 2 stolen.
    EXPECT_EQ(At(3)->cardType, ECard_gold);
    EXPECT_GE(At(3)->Att, 3 + 4 + 2);
    EXPECT_LE(At(3)->Att, 7 + 4 + 2);
}

TEST_F(HazardTest, DestroyedMonsterBecomesWhatItsTypeSays) {
    struct Case {
        int type;
        ECardType becomes;
        int id;
    };
    // An id of 0 means the ID is not checked. Two types turn into 621, but an Att of 1 is expected
    // only for EMType_fenghuang and for the weapon of EMType_Dun.
    const std::vector<Case> cases{
        {EMType_callnormal, ECard_monster, 615}, {EMType_Dun, ECard_weapon, 410},
        {EMType_die_boolm, ECard_zhadan, 0},     {EMType_die_cureHP, ECard_cure_addHP, 0},
        {EMType_fenghuang, ECard_monster, 621},  {EMType_fenghuangdan, ECard_monster, 621},
        {EMType_normal, ECard_gold, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Start();
        // The weapon's 20 is well above the monster's 3, so one click destroys it.
        SetBoard("3:monster " + std::to_string(700 + c.type) + " att=3; weapon=400/20");
        Logic().CardClickAt(3);
        Step(0.9f);
        ASSERT_NE(At(3), nullptr);
        EXPECT_EQ(At(3)->cardType, c.becomes);
        if (c.id) {
            EXPECT_EQ(At(3)->ID, c.id);
        }
        if (c.type == EMType_Dun || c.type == EMType_fenghuang) {
            EXPECT_EQ(At(3)->Att, 1);
        }
    }
}

TEST_F(HazardTest, APhoenixRisesOnceThenStaysDead) {
    Start();
    SetBoard("3:monster " + std::to_string(kMonsterOfType + EMType_fenghuang) +
             " att=3; weapon=400/20");
    // A weapon of 20 outlasts both fights, 3 and then 1, so the same hero can destroy the card
    // twice.
    Take(3);
    Step(0.5f);
    ASSERT_NE(At(3), nullptr);
    ASSERT_EQ(At(3)->ID, 621);
    EXPECT_EQ(At(3)->Att, 1);
    Take(3);
    Step(0.5f);
    ASSERT_NE(At(3), nullptr);
    EXPECT_EQ(At(3)->cardType, ECard_gold) << "the weak phoenix does not rise again";
}

}  // namespace
}  // namespace testing_battle
