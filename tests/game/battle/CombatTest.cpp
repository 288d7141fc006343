/*
 * Fights, weapon pickups and sales are played on boards written out as text, and the hero, the
 * cards and the kill count are read afterwards. SetBoard lays the scene, then a tap either goes
 * through Take, which plays the turn to its end, or through CardClickAt with a short Step, which
 * lets a test look in the middle of a turn. Hero abilities come from the installed rows, so tests
 * that need one install rows and start a new run before setting the board.
 */
#include <gtest/gtest.h>

#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

// Numbered like the fixture's kMonsterOfType, which is a protected member and cannot be named at
// namespace scope.
constexpr int kIce = 700 + EMType_bingyuansu;
constexpr int kFire = 700 + EMType_huoyuansu;
constexpr int kSpider = 617;

class CombatTest : public BattleFixture {
  protected:
    CombatTest() { StartRun(); }
    // A running total in the player data that goes on growing across cases, so tests compare it
    // before and after a pick.
    int Kills() { return GameData::Instance().Chengjiu[0]; }
};

// One pick of the monster at 3; what is left of hero and board after the turn.
TEST_F(CombatTest, FightsWithAndWithoutWeapons) {
    struct Case {
        const char* name;
        std::string board;
        int heroHp, heroAtt;
        ECardType at3;  // what stands at 3 right after the replacement
        int at3Att;     // -1: not checked
        int at8Att;     // value of the card behind; -1: not checked
        int kills;
    };
    // Both sides normally lose the smaller value: sword 10 on monster 4 leaves 6, sword 3 on
    // monster 8 leaves a monster of 5. Elementals differ: ice staff 6 on an ice elemental of 5
    // leaves 1 on the staff, raises the monster to 10 and takes 5 from the card behind, 9 to 4.
    // The spider costs the weapon nothing. The life sword gives back what it spent, 3 + 4 = 7
    // health. Where no gold is left, the card from position 8 moves into 3.
    const std::vector<Case> cases{
        {"bare hands, equal strength kills the hero", "3:monster 600 att=7; hp=7 weapon=none", 0, 0,
         ECard_monster, 7, -1, 0},
        {"bare hands, weaker monster used up", "3:monster 600 att=6, 8:cure 5; hp=7 weapon=none", 1,
         0, ECard_cure_addHP, 5, -1, 1},
        {"sword kills and leaves gold", "3:monster 600 att=4; weapon=400/10", 10, 6, ECard_gold, -1,
         -1, 1},
        {"sword breaks on a stronger monster", "3:monster 600 att=8; weapon=400/3", 10, 0,
         ECard_monster, 5, -1, 0},
        {"fire staff on an ice elemental",
         "3:monster " + std::to_string(kIce) + " att=9; weapon=401/2", 10, 0, ECard_gold, -1, -1,
         1},
        {"ice staff feeds an ice elemental and still splashes",
         "3:monster " + std::to_string(kIce) + " att=5, 8:cure 9; weapon=402/6", 10, 1,
         ECard_monster, 10, 4, 0},
        {"spider dies for free without splash", "3:monster 617 att=6, 8:cure 9; weapon=401/4", 10,
         4, ECard_gold, -1, 9, 1},
        {"shield and monster both gone, no gold", "3:monster 600 att=6, 8:cure 5; weapon=410/3", 10,
         0, ECard_cure_addHP, 5, -1, 0},
        {"life sword heals by the cost", "3:monster 600 att=4; hp=3 weapon=405/10", 7, 6,
         ECard_gold, -1, -1, 1},
        {"fire elemental absorbs the fire staff",
         "3:monster " + std::to_string(kFire) + " att=3; weapon=401/5", 10, 2, ECard_monster, 6, -1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        const int killsBefore = Kills();
        Logic().CardClickAt(3);
        // Long enough for position 3 to be refilled, while the board is read before the turn is
        // played out.
        Step(1.2f);
        EXPECT_EQ(Hero().HP, c.heroHp);
        EXPECT_EQ(Hero().Att, c.heroAtt);
        ASSERT_NE(At(3), nullptr);
        EXPECT_EQ(At(3)->cardType, c.at3);
        if (c.at3Att >= 0) {
            EXPECT_EQ(At(3)->Att, c.at3Att);
        }
        if (c.at8Att >= 0) {
            ASSERT_NE(At(8), nullptr);
            EXPECT_EQ(At(8)->Att, c.at8Att);
        }
        EXPECT_EQ(Kills() - killsBefore, c.kills);
        // A dead hero ends the run, so the next case needs a new one. Otherwise the turn is played
        // out first, so that its remaining timers do not act on the next board.
        if (Logic().battleState == EBattle_end) {
            NewCase();
            StartRun();
        } else {
            RunUntilSettled();
        }
    }
}

TEST_F(CombatTest, HammerKillTurnsIntoARedGem) {
    SetBoard("3:monster 600 att=4; weapon=404/9");
    Logic().CardClickAt(3);
    Step(1.2f);
    EXPECT_EQ(At(3)->cardType, ECard_hongbaoshi);
}

TEST_F(CombatTest, PoisonSwordPoisonsWhatSurvives) {
    SetBoard("3:monster 600 att=8, 4:monster 600 att=9; weapon=406/3");
    Take(3);
    auto* monster = static_cast<Monster*>(At(3));
    // 8 less the sword's 3. The poison has taken nothing yet, because its first tick is skipped.
    EXPECT_EQ(monster->Att, 5);
    EXPECT_EQ(monster->State, 1);
    EXPECT_FALSE(monster->bfirstPoison);  // the turn's pass skipped its first tick
}

TEST_F(CombatTest, SwordSplashOfTheBlastAbilityHitsBothNeighbours) {
    NewCase();
    InstallRows(EHSkill_baozha_jianshe);
    StartRun(EHSkill_baozha_jianshe);
    SetBoard(
        "2:monster 600 att=9, 3:monster 600 att=3, 4:monster 600 att=2, 5:monster 600 att=9;"
        " weapon=400/8");
    // No Step follows: the splash is applied within the click itself. The fight costs 3, and both
    // neighbours lose the same 3, so 9 becomes 6 and 2 stops at 0. Position 5 is not next to 3 and
    // keeps its 9.
    Logic().CardClickAt(3);
    EXPECT_EQ(At(2)->Att, 6);
    EXPECT_EQ(At(4)->Att, 0);
    EXPECT_EQ(At(5)->Att, 9);
    EXPECT_EQ(Hero().Att, 5);
}

TEST_F(CombatTest, WeaponPickKeepsTheStrongerOne) {
    struct Case {
        int held, offered;
        int heroAtt, weaponId;
    };
    // The second case is the tie: at equal value the offered weapon replaces the held one. A held
    // value of 0 stands for no weapon.
    for (const Case& c : std::vector<Case>{{6, 5, 6, 400}, {6, 6, 6, 401}, {0, 3, 3, 401}}) {
        SCOPED_TRACE(c.offered);
        SetBoard("3:weapon 401 att=" + std::to_string(c.offered) +
                 (c.held ? "; weapon=400/" + std::to_string(c.held) : "; weapon=none"));
        Take(3);
        EXPECT_EQ(Hero().Att, c.heroAtt);
        EXPECT_EQ(Hero().weapon->ID, c.weaponId);
        // The weapon card is used up in each case, even when the hero keeps the old weapon.
        EXPECT_NE(At(3)->cardType, ECard_weapon);
    }
}

TEST_F(CombatTest, BlacksmithStoresTwoSparesAndTakesOneWhenTheWeaponBreaks) {
    NewCase();
    InstallRows(EHSkill_TieJiang);
    StartRun(EHSkill_TieJiang);
    // The first two offers are weaker than the 6 in hand and would be lost in a plain comparison;
    // the ability stores them as spares.
    SetBoard("2:weapon 401 att=4, 3:weapon 402 att=5, 4:weapon 403 att=9; weapon=400/6");
    Take(2);
    Take(3);
    ASSERT_EQ(Logic().weaponitemList.size(), 2u);
    EXPECT_EQ(Hero().weapon->ID, 400);
    Take(4);  // a third spare does not fit: the ordinary comparison
    EXPECT_EQ(Logic().weaponitemList.size(), 2u);
    EXPECT_EQ(Hero().weapon->ID, 403);
    // No hero part is given, so the weapon of 9 and the two spares carry over from the picks
    // above.
    SetBoard("4:monster 600 att=20");
    Take(4);
    // The 9 broke on the 20 and the first spare was taken up.
    EXPECT_EQ(Hero().weapon->ID, 401);
    EXPECT_EQ(Hero().Att, 4);
    ASSERT_EQ(Logic().weaponitemList.size(), 1u);
    EXPECT_EQ(Logic().weaponitemList[0].weapon->ID, 402);
}

// The board part is empty, so every position holds an empty card. The sword's 5 is paid out twice,
// as health from 4 to 9 and as 5 gold, and the gold is read after the turn has settled.
TEST_F(CombatTest, SellingGivesGoldAndAPlainSwordHeals) {
    SetBoard("; hp=4 weapon=400/5");
    Logic().SellWeaponClick();
    EXPECT_EQ(Hero().HP, 9);
    EXPECT_EQ(Hero().Att, 0);
    EXPECT_EQ(Hero().weapon, nullptr);
    EXPECT_TRUE(presenter.Saw("sell unarmed"));
    RunUntilSettled();
    EXPECT_EQ(Logic().gold, 5);
}

TEST_F(CombatTest, SpiderHidesWhileTheHeroIsArmed) {
    SetBoard("4:monster 617 att=6; weapon=none");
    auto* spider = static_cast<Monster*>(At(4));
    // The weapon is handed over directly and not picked from the board, so CheckSellWeapon is
    // called by hand before the spider is read. Hiding brings its value from 6 to 1 while its
    // label shows "0".
    Hero().ShowWeapon(std::make_shared<Weapon>(Logic(), 400));
    Logic().CheckSellWeapon();
    EXPECT_EQ(spider->Att, 1);
    EXPECT_FALSE(spider->bShowzhizhu);
    EXPECT_EQ(presenter.ViewOf(*spider).value, "0");
    EXPECT_FALSE(presenter.ViewOf(*spider).overlay);
    Hero().ShowWeapon(nullptr);
    Logic().CheckSellWeapon();
    EXPECT_TRUE(spider->bShowzhizhu);
    EXPECT_TRUE(presenter.ViewOf(*spider).overlay);
    // Refreshed while hidden, it comes back with the value it showed.
    EXPECT_EQ(spider->Att, 1);
}

}  // namespace
}  // namespace testing_battle
