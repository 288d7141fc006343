/*
 * Checks that a battle can be saved to a snapshot and restored without loss. The first test plays
 * seeded runs and records every move with the snapshot that followed it. It then restores from
 * three points, replays the rest and compares after each move. The second test sets many fields by
 * hand and compares the snapshot before and after a restore. Comparing is only meaningful at rest,
 * so Settle runs before each snapshot of a played run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleSnapshot.h"
#include "game/battle/Cards.h"
#include "game/battle/Monster.h"
#include "game/battle/Weapon.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class SnapshotTest : public BattleFixture {
  protected:
    // One recorded player action. Play tries sell, then a nonzero skill id, then the tap, so just
    // one of them takes effect.
    struct Move {
        bool sell = false;
        int skill = 0;
        int tap = 0;
    };

    // Used both to record and to replay, so each restore begins from the same hero, stage and
    // tables.
    void Fresh(int hero, int stage) {
        NewCase();
        InstallShippedTables();
        GameData::Instance().BattleHeroID = hero;
        Logic().CurrentStage = stage;
    }

    // Frames until the run waits for the player with no delay pending, or is booked.
    bool Settle() {
        for (int i = 0; i < 2000; ++i) {
            if ((Logic().battleState == EBattle_choice && Logic().Idle()) || Logic().RunBooked())
                return true;
            Logic().Step(0.05f);
        }
        return false;
    }

    void Play(const Move& move) {
        if (move.sell)
            Logic().SellWeaponClick();
        else if (move.skill)
            Logic().PlayCardSkillId(move.skill);
        else
            Logic().CardClickAt(move.tap);
    }
};

TEST_F(SnapshotTest, ARunRestoredFromASnapshotGoesOnAsTheRunItWasTakenFrom) {
    eng::LogCapture log;
    struct Case {
        int hero, stage, seed;
    };
    // Counts the cases really played, so the test cannot pass by skipping all of them.
    int cases = 0;
    for (const Case& c : std::vector<Case>{{1, 301, 5}, {2, 306, 9}, {3, 309, 21}, {5, 312, 40}}) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << " stage " << c.stage);
        Fresh(c.hero, c.stage);
        if (!DataManager::Instance().GetHeroConfig(c.hero) ||
            !DataManager::Instance().GetHeroConfig(c.stage))
            continue;
        ++cases;
        BattleFuncion::SetRandomSeed(c.seed);
        Logic().InitNewBattle();
        ASSERT_TRUE(Settle());
        std::mt19937 chooser(static_cast<unsigned>(c.seed));
        std::vector<Move> moves;
        std::vector<BattleSnapshot> after;
        // after[0] is the state before any move and after[i + 1] the state following moves[i], so
        // this list is one longer than moves.
        after.push_back(TakeSnapshot(Logic()));
        while (!Logic().RunBooked() && moves.size() < 120) {
            // One roll decides the whole move. A roll of 77 divides by both 11 and 7: it sells if
            // the weapon has value, otherwise plays a held skill, and with neither taps 77 % 10 +
            // 1 = 8.
            const unsigned roll = chooser();
            Move move{.tap = static_cast<int>(roll % 10) + 1};
            if (roll % 11 == 0 && Hero().Att > 0)
                move = {.sell = true};
            else if (roll % 7 == 0 && !Logic().CardSkillList.empty())
                move = {.skill = Logic().CardSkillList.front()};
            Play(move);
            ASSERT_TRUE(Settle()) << "turn " << moves.size();
            moves.push_back(move);
            after.push_back(TakeSnapshot(Logic()));
        }
        // Also keeps moves.size() - 1 below from wrapping round on an empty list.
        ASSERT_GT(moves.size(), 3u);
        // With 4 moves the starts are 0, 2 and 3, which replay four, two and one of them.
        for (std::size_t from : {std::size_t{0}, moves.size() / 2, moves.size() - 1}) {
            SCOPED_TRACE(testing::Message() << "restored after turn " << from);
            Fresh(c.hero, c.stage);
            // The replay sets no random seed itself, so matching later turns depends on what the
            // snapshot brings back.
            RestoreSnapshot(Logic(), after[from]);
            // Checked before any move, to tell a bad restore from a run that drifts apart later.
            ASSERT_TRUE(TakeSnapshot(Logic()) == after[from]) << "the restored run differs";
            for (std::size_t turn = from; turn < moves.size(); ++turn) {
                Play(moves[turn]);
                ASSERT_TRUE(Settle());
                ASSERT_TRUE(TakeSnapshot(Logic()) == after[turn + 1]) << "turn " << turn + 1;
            }
        }
    }
    EXPECT_GT(cases, 0) << "no hero and stage of the cases is shipped";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(SnapshotTest, EveryFieldOfABoardComesBackFromItsSnapshot) {
    // touch runs once the board is laid, because it changes cards that must already stand at their
    // positions.
    struct Case {
        const char* board;
        std::function<void()> touch;
    };
    const std::vector<Case> cases{
        {"1:monster 601 att=7, 2:spikes 3 face=left out=2, 3:trap 4 open=0, 4:bomb 5 cd=2, "
         "5:gem 9, 6:skill 518, 7:weapon 403 att=6, 8:mine 3 cd=4, 9:gate 1, 10:fire 2 face=up; "
         "hp=7 max=12 weapon=401/5 pos=2",
         [this] {
             auto& m = static_cast<Monster&>(*At(1));
             m.State = 2;
             m.bfirstPoison = true;
             m.gebulinJinbinum = 3;
             At(5)->bChangHongbaoshi = true;
             Hero().AiState = AState_poison;
             Hero().bfirstPoison = true;
             Logic().gold = 42;
             Logic().CardSkillList = {516, 518};
             Logic().AddWeapon(std::make_shared<Weapon>(Logic(), 402));
             Logic().hongbaoshiNum = 4;
             Logic().CreateCardNum = 17;
         }},
        {"2:monster 617 att=6, 3:goodbox, 4:badbox, 8:cure 4, 9:poison 2; weapon=none pos=4",
         [this] {
             // The second board covers other ground: no weapon, both kinds of box, and a flag
             // turned off instead of on.
             static_cast<Monster&>(*At(2)).bShowzhizhu = false;
             Logic().broundCheck = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        NewCase();
        StartRun();
        SetBoard(c.board);
        c.touch();
        const BattleSnapshot taken = TakeSnapshot(Logic());
        // The restore gets a battle in which no run was started, so the whole board has to come
        // from the snapshot.
        NewCase();
        InstallRows();
        GameData::Instance().Init();
        RestoreSnapshot(Logic(), taken);
        EXPECT_TRUE(TakeSnapshot(Logic()) == taken);
    }
}

}  // namespace
}  // namespace testing_battle
