/*
 * Tests the course of a turn: a tap chooses a card, the hero acts, dead cards are cleared and
 * replaced, and the battle returns to the choice phase or ends. Tests lay a board, tap or call the
 * logic directly, and step time until the battle settles or reaches the moment of interest. Many
 * tests lay several boards in the one run begun by the constructor, while those needing another
 * hero skill call NewCase and start again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/tables/Language.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/game/tables/TestTables.h"

namespace testing_battle {
namespace {

using namespace game;

class TurnFlowTest : public BattleFixture {
  protected:
    TurnFlowTest() { StartRun(); }

    // The multiset catches doubled positions as well as missing ones, and no card may still be
    // waiting to be cleared.
    void ExpectFullBoard() {
        std::multiset<int> positions;
        for (const auto& card : Logic().cardList) {
            positions.insert(card->Pos);
            EXPECT_FALSE(card->Bdie()) << "dead card at " << card->Pos;
        }
        EXPECT_EQ(positions, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
};

TEST_F(TurnFlowTest, WalkingReachesTheHerosColumnAndItsNeighbours) {
    struct Case {
        int heroPos, tap;
        bool acts;
    };
    // Reach is one column to either side, in the front row only: from 3 the hero gets to 2, 3 and
    // 4, but not to 8, although that is the same column.
    for (const Case& c : std::vector<Case>{{3, 2, true},
                                           {3, 3, true},
                                           {3, 4, true},
                                           {3, 1, false},
                                           {3, 5, false},
                                           {3, 8, false},
                                           {1, 2, true},
                                           {5, 10, false}}) {
        SCOPED_TRACE(testing::Message() << "hero " << c.heroPos << " tap " << c.tap);
        // Gold of 3 on each tapped position makes the expected gain the same wherever the hero
        // goes.
        SetBoard("1:gold 3, 2:gold 3, 3:gold 3, 4:gold 3, 5:gold 3, 8:gold 3, 10:gold 3; pos=" +
                 std::to_string(c.heroPos));
        const int goldBefore = Logic().gold;
        Logic().CardClickAt(c.tap);
        if (c.acts) {
            EXPECT_EQ(Logic().battleState, EBattle_choice_effect);
            EXPECT_EQ(Logic().heroPos, c.tap);
            RunUntilSettled();
            EXPECT_EQ(Logic().gold, goldBefore + 3);
        } else {
            EXPECT_EQ(Logic().battleState, EBattle_choice);
            EXPECT_EQ(Logic().heroPos, c.heroPos);
            EXPECT_EQ(presenter.tipShownFor, c.heroPos);
            // A refused tap is still remembered as the last one.
            EXPECT_EQ(Logic().lastClickCard.get(), At(c.tap));
            Step(1.05f);
            EXPECT_EQ(presenter.tipShownFor, 0);
            EXPECT_EQ(Logic().gold, goldBefore);
        }
    }
}

TEST_F(TurnFlowTest, TapDuringAnAnimationWaitsForTheChoice) {
    SetBoard("2:gold 4, 3:gold 5");
    Logic().CardClickAt(3);
    ASSERT_EQ(Logic().battleState, EBattle_choice_effect);
    Logic().CardClickAt(2);
    // The tap is kept and marked at once, although the hero is still busy with the first card.
    EXPECT_EQ(Logic().lastClickCard.get(), At(2));
    EXPECT_TRUE(presenter.ViewOf(*At(2)).select);
    RunUntilSettled();  // first turn ends; the waiting tap starts the second
    RunUntilSettled();
    EXPECT_EQ(Logic().gold, 9);
    EXPECT_EQ(Logic().heroPos, 2);
}

TEST_F(TurnFlowTest, WaitingTapOnACardThatDiedDoesNothing) {
    SetBoard("3:gold 5, 4:monster 600 att=3; weapon=none");
    Logic().CardClickAt(3);
    Logic().CardClickAt(4);
    // Kills the monster after it was tapped but before that tap is acted on.
    Logic().GetCardBase(4)->Att = 0;
    RunUntilSettled();
    EXPECT_EQ(Hero().HP, 10);
    // The hero stays on the first card, so the waiting tap was dropped.
    EXPECT_EQ(Logic().heroPos, 3);
}

TEST_F(TurnFlowTest, BowReachesBackRowMonstersAndThiefReachesBackRowChests) {
    SetBoard("8:monster 600 att=3, 10:monster 600 att=3; weapon=409/5 pos=1");
    Take(10);
    // A bow strikes from where the hero stands, so there is no walk; the hit costs the monster's
    // value, 5 - 3 = 2.
    EXPECT_EQ(Logic().heroPos, 1);
    EXPECT_EQ(Hero().Att, 2);

    SetBoard("9:goodbox; pos=1");
    Logic().CardClickAt(9);
    EXPECT_EQ(Logic().battleState, EBattle_choice);  // only a thief reaches it
}

TEST_F(TurnFlowTest, ThiefTakesABackRowChest) {
    // The constructor has already begun a run with the default hero, so the thief needs a new one.
    NewCase();
    InstallRows(EHSkill_Daozei);
    StartRun(EHSkill_Daozei);
    SetBoard("9:goodbox; pos=1");
    Logic().CardClickAt(9);
    EXPECT_EQ(Logic().battleState, EBattle_Box_open);
    // The chest opens from a distance, with no walk to its column.
    EXPECT_EQ(Logic().heroPos, 1);
}

TEST_F(TurnFlowTest, RunsOfThreeGoldInOneRowTurnIntoGems) {
    struct Case {
        const char* board;
        std::set<int> gems;
    };
    // Gold values need not match, only the positions must follow on within a row. 4, 5, 6 fails
    // because 5 ends the front row and 6 begins the back row, and 1, 2, 4, 5 fails because of the
    // gap at 3.
    const std::vector<Case> cases{
        {"3:gold 4, 4:gold 4, 5:gold 4", {3, 4, 5}},
        {"4:gold 4, 5:gold 4, 6:gold 4", {}},
        {"6:gold 2, 7:gold 3, 8:gold 4, 9:gold 5", {6, 7, 8, 9}},
        {"1:gold 2, 2:gold 3, 4:gold 4, 5:gold 5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        SetBoard(c.board);
        // Values are noted first because the change doubles them: 2, 3, 4, 5 become 4, 6, 8, 10.
        std::map<int, int> values;
        for (int pos : c.gems)
            values[pos] = At(pos)->Att;
        const int before = Logic().hongbaoshiNum;
        EXPECT_EQ(Logic().CheckChangeGold(), !c.gems.empty());
        // The gems appear after a short delay, so the cards are looked at only now.
        Step(0.35f);
        for (int pos = 1; pos <= 10; ++pos) {
            SCOPED_TRACE(pos);
            if (c.gems.count(pos)) {
                EXPECT_EQ(At(pos)->cardType, ECard_hongbaoshi);
                EXPECT_EQ(At(pos)->Att, 2 * values[pos]);
            } else {
                EXPECT_NE(At(pos)->cardType, ECard_hongbaoshi);
            }
        }
        EXPECT_EQ(Logic().hongbaoshiNum, before + static_cast<int>(c.gems.size()));
        RunUntilSettled();
    }
}

TEST_F(TurnFlowTest, TakenCardIsReplacedByTheCardBehindAndTheBackRowRefilled) {
    SetBoard("3:gold 5, 8:cure 6");
    // Keeps the card itself, so the check below proves that this very card moved up and not an
    // equal new one.
    auto behind = Logic().GetCardPtr(8);
    Take(3);
    EXPECT_EQ(At(3), behind.get());
    EXPECT_EQ(presenter.ViewOf(*behind).value, "6");
    EXPECT_TRUE(presenter.Saw("card 3 moved from 8"));
    ExpectFullBoard();
}

TEST_F(TurnFlowTest, DeadFrontCardWithADeadCardBehindClearsInTwoPasses) {
    SetBoard("3:gold 5, 8:null att=0");
    // Holding both cards keeps their addresses from being reused, so comparing pointers later
    // cannot mistake a new card for an old one.
    auto taken = Logic().GetCardPtr(3);
    auto deadBehind = Logic().GetCardPtr(8);
    Logic().CardClickAt(3);
    // First the dead front card waits while the dead back card goes and is dealt again.
    for (int frame = 0; frame < 40 && (!At(8) || At(8) == deadBehind.get()); ++frame)
        Step(0.05f);
    EXPECT_EQ(At(3), taken.get());
    auto dealt = Logic().GetCardPtr(8);
    ASSERT_NE(dealt, nullptr);
    EXPECT_NE(dealt, deadBehind);
    RunUntilSettled();
    // In the second pass the newly dealt card moves up to take the place of the dead front card.
    EXPECT_EQ(At(3), dealt.get());
    ExpectFullBoard();
}

TEST_F(TurnFlowTest, ChoiceOnAnEmptyPositionIsAnError) {
    SetBoard("");
    // Relies on the list being in position order, so index 2 is position 3.
    Logic().cardList.erase(Logic().cardList.begin() + 2);
    eng::LogCapture log;
    // Calls the choice directly, as a tap needs a card to land on.
    Logic().choiceIndex = 3;
    Logic().DoHeroChoice(3);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, " DoHeroChoice not find card pos=3"));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
}

TEST_F(TurnFlowTest, EndPhaseIsFinal) {
    SetBoard("3:monster 600 att=9; weapon=none hp=5");
    Take(3);
    EXPECT_EQ(Logic().battleState, EBattle_end);
    // Neither a direct change of state nor a tap may bring an ended battle back.
    Logic().ChangeState(EBattle_choice);
    EXPECT_EQ(Logic().battleState, EBattle_end);
    Logic().CardClickAt(2);
    EXPECT_EQ(Logic().battleState, EBattle_end);
    Step(1.85f);
    EXPECT_EQ(presenter.Count("lost 0"), 1);
}

TEST_F(TurnFlowTest, LowHealthWarningBelowThirtyPercent) {
    SetBoard("3:monster 600 att=8; weapon=none");
    // 10 health less 8 leaves 2, below the limit.
    Take(3);
    EXPECT_TRUE(presenter.lowHealth);
    SetBoard("3:cure 8; hp=3");
    // The cure lifts the hero from 3 to well above the limit, and the warning must go off again.
    Take(3);
    EXPECT_FALSE(presenter.lowHealth);
}

TEST_F(TurnFlowTest, VampireGainsHealthOnEveryAction) {
    NewCase();
    InstallRows(EHSkill_xixuegui);
    StartRun(EHSkill_xixuegui);
    SetBoard("3:null 1; hp=5");
    Take(3);
    EXPECT_EQ(Hero().HP, 6);
}

TEST_F(TurnFlowTest, FurtherDamageRestartsTheOneEndSequence) {
    SetBoard("3:monster 600 att=9; weapon=none hp=2");
    Logic().CardClickAt(3);
    Step(1.0f);
    // Damage to a hero already dying starts the wait again. Two seconds after the first blow
    // nothing is reported yet; the report comes within 1.9 seconds of this one.
    Logic().DecHeroHp(1);
    Step(1.0f);
    EXPECT_FALSE(presenter.Saw("lost 0"));
    Step(0.9f);
    EXPECT_EQ(presenter.Count("lost 0"), 1);
    // Long enough to show that the first wait was dropped and does not report a second time.
    Step(3.0f);
    EXPECT_EQ(presenter.Count("lost 0"), 1);
}

TEST_F(TurnFlowTest, GoldGainAnnouncesOneReachableUnlockAndRedrawsOnce) {
    HeroConfig cheap = testing_tables::Entity(2);
    cheap.__set_name("Cheap");
    cheap.__set_lockvalue1(5);
    HeroConfig dear = testing_tables::Entity(3);
    dear.__set_name("Dear");
    dear.__set_lockvalue1(500);
    // The entry out of reach comes first, so the search must go past it to find the cheap one.
    Logic().UnLockList = {&dear, &cheap};
    SetBoard("2:gold 4, 3:gold 3");
    // 3 gold is still short of 5. The next card brings it to 7, which passes the first price but
    // not 500.
    Take(3);
    EXPECT_EQ(presenter.Count("toptip [00ff00]Cheap[-] " + Language::GetLanguage(Language::jiesuo)),
              0);
    Take(2);
    EXPECT_EQ(presenter.Count("toptip [00ff00]Cheap[-] " + Language::GetLanguage(Language::jiesuo)),
              1);
    // An announced entry leaves the list, so it cannot be announced again.
    ASSERT_EQ(Logic().UnLockList.size(), 1u);
    EXPECT_EQ(Logic().UnLockList[0], &dear);
    EXPECT_EQ(presenter.shownGold, 7);
}

// What each kind of tap asks the screen to show on the tapped card.
TEST_F(TurnFlowTest, EachTapShowsItsOwnSelection) {
    struct Case {
        const char* name;
        bool duringAnimation;
        int tap;
        const char* shown;
    };
    const Case cases[] = {
        {"taken", false, 3, "card 3 select"},
        {"out of reach: white with the pulse", false, 5, "card 5 select pulse"},
        {"waiting for the choice", true, 2, "card 2 select blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard("2:gold 4, 3:gold 5, 4:gold 2, 5:gold 6");
        if (c.duringAnimation)
            Logic().CardClickAt(4);
        // Drops the selection made by that first tap, which would otherwise be counted too.
        presenter.events.clear();
        Logic().CardClickAt(c.tap);
        int selections = 0;
        for (const std::string& line : presenter.events)
            selections += line.find(" select") != std::string::npos;
        EXPECT_EQ(selections, 1);
        EXPECT_TRUE(presenter.Saw(c.shown));
        RunUntilSettled();
    }
}

TEST_F(TurnFlowTest, TheHeroMoveIsToldByItsPosition) {
    SetBoard("2:gold 4, 7:gold 3; pos=3");
    Hero().MoveTo(4);
    EXPECT_TRUE(presenter.Saw("hero moved 4"));
}

// Health and the weapon's value pulse on their own, once for each change.
TEST_F(TurnFlowTest, TheHeroPulsesTheValueThatChanged) {
    struct Case {
        const char* name;
        std::function<void(BHero&)> act;
        int hpPulses;
        int attPulses;
    };
    const Case cases[] = {
        {"hurt", [](BHero& h) { h.ChangeHp(-2); }, 1, 0},
        {"healed", [](BHero& h) { h.ChangeHp(1); }, 1, 0},
        {"weapon worn", [](BHero& h) { h.DecWeaponAtt(1); }, 0, 1},
        {"weapon taken", [this](BHero& h) { h.ShowWeapon(std::make_shared<Weapon>(Logic(), 400)); },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts health and weapon back for each case, so one change cannot carry into the next.
        SetBoard("3:gold 2; hp=5 weapon=400/3");
        c.act(Hero());
        // Both counts are checked, so a change to one value that also pulses the other fails.
        EXPECT_EQ(presenter.Count("hero hp pulse"), c.hpPulses);
        EXPECT_EQ(presenter.Count("hero att pulse"), c.attPulses);
    }
}

}  // namespace
}  // namespace testing_battle
