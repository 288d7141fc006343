/*
 * Plays 400 random choices over the shipped heroes and stages, and checks that the board stays
 * complete and the hero's health in range. When a run ends, the next begins with the next hero and
 * stage. Both random sources have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class SoakTest : public BattleFixture {
  protected:
    void CheckBoard(const std::string& where) {
        SCOPED_TRACE(where);
        // A multiset keeps duplicates, so two cards on one position fail as surely as an empty
        // one.
        std::multiset<int> positions;
        for (const auto& card : Logic().cardList)
            positions.insert(card->Pos);
        ASSERT_EQ(positions, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        ASSERT_GE(Hero().HP, 0);
        ASSERT_LE(Hero().HP, Hero().MaxHp);
    }
};

TEST_F(SoakTest, RandomChoicesAcrossStagesKeepTheBoardWhole) {
    ASSERT_NO_FATAL_FAILURE(InstallShippedTables());
    GameData& player = GameData::Instance();
    const std::vector<int> heroes = HeroIds();
    const std::vector<int> stages = StageIds();
    ASSERT_FALSE(stages.empty());
    ASSERT_FALSE(heroes.empty());

    BattleFuncion::SetRandomSeed(2024);
    std::mt19937 chooser(7);
    eng::LogCapture log;
    int run = 0;
    // Hero and stage each wrap round their own list. With 4 heroes and 6 stages, the run begun at
    // count 5 takes hero index 1 and stage index 5.
    auto startRun = [&] {
        player.BattleHeroID = heroes[static_cast<std::size_t>(run) % heroes.size()];
        Logic().CurrentStage = stages[static_cast<std::size_t>(run) % stages.size()];
        ++run;
        Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
        ASSERT_TRUE(RunUntilSettled());
    };
    startRun();
    int lastGold = 0;
    for (int choice = 0; choice < 400; ++choice) {
        const std::string where =
            "run " + std::to_string(run) + " choice " + std::to_string(choice);
        if (Logic().battleState == EBattle_end) {
            // Lets the delayed end of the old run play out before a new one starts.
            Step(2.0f);
            startRun();
            // Gold may only grow within a run, so the comparison starts again here.
            lastGold = 0;
        }
        ASSERT_EQ(Logic().battleState, EBattle_choice) << where;
        CheckBoard(where);
        ASSERT_GE(Logic().gold, lastGold) << where;
        lastGold = Logic().gold;
        // A draw of 0 with a worthless weapon falls through to a tap.
        if (chooser() % 10 == 0 && Hero().Att > 0)
            Logic().SellWeaponClick();
        else
            Logic().CardClickAt(static_cast<int>(chooser() % 10) + 1);
        ASSERT_TRUE(RunUntilSettled(30.0f)) << where << " did not settle";
        Step(0.3f);
        // A run that has just ended is not held to a full board.
        if (Logic().battleState == EBattle_choice)
            CheckBoard(where + " after");
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    for (const auto& line : log.Texts(eng::LogLevel::Error))
        ADD_FAILURE() << line;
    // Shows that at least one run ended and another was started.
    EXPECT_GT(run, 1);
}

}  // namespace
}  // namespace testing_battle
