#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleSnapshot.h"
#include "game/battle/Cards.h"
#include "game/player/GameData.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class SceneFreeTest : public BattleFixture {
  protected:
    // What the rules hold after a settled turn: every card, the hero, gold and held skills.
    std::string Digest() {
        std::ostringstream out;
        BattleLogic& logic = Logic();
        out << "state " << logic.battleState << " gold " << logic.gold << " pos " << logic.heroPos;
        if (logic.hero)
            out << " hp " << logic.hero->HP << "/" << logic.hero->MaxHp << " att "
                << logic.hero->Att << " ai " << logic.hero->AiState;
        for (int pos = 1; pos <= 10; ++pos)
            if (const CardBase* card = logic.GetCardBase(pos))
                out << " | " << pos << ":" << card->cardType << "/" << card->ID << "/" << card->Att
                    << "/" << card->CD;
        out << " | skills";
        for (int id : logic.CardSkillList)
            out << " " << id;
        out << " spares " << logic.weaponitemList.size();
        return out.str();
    }

    struct Turn {
        std::string digest;
        BattleSnapshot state;
    };

    // A fresh case with the shipped tables; their hero and stage ids.
    std::pair<std::vector<int>, std::vector<int>> FreshShippedCase() {
        NewCase();
        InstallShippedTables();
        return {HeroIds(), StageIds()};
    }

    // Seeded runs over the shipped stages and heroes, the same choices each time; `start`
    // begins a run, `frame` plays 0.05 s and `playSkill` plays a held card skill. What the
    // rules hold after every settled turn.
    std::vector<Turn> Play(const std::function<void()>& start, const std::function<void()>& frame,
                           const std::function<void(int)>& playSkill) {
        const auto shipped = FreshShippedCase();
        const std::vector<int>& heroes = shipped.first;
        const std::vector<int>& stages = shipped.second;
        BattleFuncion::SetRandomSeed(77);
        std::mt19937 chooser(5);
        std::vector<Turn> seen;
        int run = 0;
        auto settle = [&] {
            for (int i = 0; i < 600; ++i) {
                frame();
                if (Logic().battleState == EBattle_choice || Logic().battleState == EBattle_end)
                    return;
            }
            // Made by name: GCC 12 at -O3 takes a snapshot value-initialised in place for an
            // uninitialised one.
            Turn stuck;
            stuck.digest = "did not settle";
            seen.push_back(std::move(stuck));
        };
        auto next = [&] {
            GameData::Instance().BattleHeroID =
                heroes[static_cast<std::size_t>(run) % heroes.size()];
            Logic().CurrentStage = stages[static_cast<std::size_t>(run) % stages.size()];
            ++run;
            start();
            settle();
        };
        next();
        for (int choice = 0; choice < 300; ++choice) {
            if (Logic().battleState == EBattle_end) {
                for (int i = 0; i < 40; ++i)
                    frame();
                next();
            }
            const unsigned roll = chooser();
            if (roll % 11 == 0 && Hero().Att > 0)
                Logic().SellWeaponClick();
            else if (roll % 13 == 0 && !Logic().CardSkillList.empty())
                playSkill(Logic().CardSkillList.front());
            else
                Logic().CardClickAt(static_cast<int>(roll % 10) + 1);
            settle();
            seen.push_back({.digest = Digest(), .state = TakeSnapshot(Logic())});
        }
        return seen;
    }
};

TEST_F(SceneFreeTest, RulesAloneOnTheirOwnClockPlayAsUnderTheScreensTimers) {
    eng::LogCapture log;
    const std::vector<Turn> withScene =
        Play([this] { Logic().InitNewBattle(BattleLogic::ERunClock::Timers); },
             [this] { Step(0.05f); }, [this](int id) { EXPECT_TRUE(Logic().PlayCardSkillId(id)); });
    const std::vector<Turn> alone =
        Play([this] { Logic().InitNewBattle(); }, [this] { Logic().Step(0.05f); },
             [this](int id) { EXPECT_TRUE(Logic().PlayCardSkillId(id)); });
    ASSERT_EQ(alone.size(), withScene.size());
    for (std::size_t turn = 0; turn < alone.size(); ++turn) {
        ASSERT_EQ(alone[turn].digest, withScene[turn].digest) << "turn " << turn;
        // Beyond the digest: every field the rules read, and the random source.
        ASSERT_TRUE(alone[turn].state == withScene[turn].state) << "turn " << turn;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Seeded runs on the own clock at the bot's step, each frame stepped or the quiet ones skipped:
// the frame each turn settles on, the state then and the clock must not tell them apart.
TEST_F(SceneFreeTest, SkippingQuietFramesPlaysAsSteppingEveryFrame) {
    eng::LogCapture log;
    constexpr float kFrame = 1.0f / 30.0f;
    struct Settled {
        long frame = 0;
        double clock = 0;
        std::string digest;
        BattleSnapshot state;
    };
    auto play = [this](bool skip) {
        const auto shipped = FreshShippedCase();
        const std::vector<int>& heroes = shipped.first;
        const std::vector<int>& stages = shipped.second;
        BattleFuncion::SetRandomSeed(91);
        std::mt19937 chooser(3);
        long frames = 0;
        auto settled = [this] {
            const EBattleState state = Logic().battleState;
            return state == EBattle_choice || state == EBattle_end;
        };
        // Up to `most` frames, stopping after the first that leaves the run waiting for a tap;
        // a run already waiting has its next frame looked at, so only a busy one skips.
        auto advance = [&](int most, bool untilSettled) {
            while (most > 0) {
                if (skip && !(untilSettled && settled())) {
                    const int skipped = Logic().SkipQuietFrames(kFrame, most);
                    frames += skipped;
                    most -= skipped;
                    if (most == 0)
                        return;
                }
                Logic().Step(kFrame);
                ++frames;
                --most;
                if (untilSettled && settled())
                    return;
            }
        };
        std::vector<Settled> seen;
        auto note = [&] {
            seen.push_back({.frame = frames,
                            .clock = Logic().ClockSeconds(),
                            .digest = Digest(),
                            .state = TakeSnapshot(Logic())});
        };
        int run = 0;
        auto next = [&] {
            GameData::Instance().BattleHeroID =
                heroes[static_cast<std::size_t>(run) % heroes.size()];
            Logic().CurrentStage = stages[static_cast<std::size_t>(run) % stages.size()];
            ++run;
            Logic().InitNewBattle();
            advance(1200, true);
            note();
        };
        next();
        for (int choice = 0; choice < 300; ++choice) {
            if (Logic().battleState == EBattle_end) {
                // The death's end sequence and the booking play out before the next run.
                advance(90, false);
                next();
            }
            const unsigned roll = chooser();
            if (roll % 11 == 0 && Hero().Att > 0)
                Logic().SellWeaponClick();
            else if (roll % 13 == 0 && !Logic().CardSkillList.empty())
                Logic().PlayCardSkillId(Logic().CardSkillList.front());
            else
                Logic().CardClickAt(static_cast<int>(roll % 10) + 1);
            advance(1200, true);
            note();
        }
        return seen;
    };
    const std::vector<Settled> stepped = play(false);
    const std::vector<Settled> skipped = play(true);
    ASSERT_EQ(skipped.size(), stepped.size());
    for (std::size_t turn = 0; turn < stepped.size(); ++turn) {
        ASSERT_EQ(skipped[turn].frame, stepped[turn].frame) << "turn " << turn;
        ASSERT_EQ(skipped[turn].clock, stepped[turn].clock) << "turn " << turn;
        ASSERT_EQ(skipped[turn].digest, stepped[turn].digest) << "turn " << turn;
        ASSERT_TRUE(skipped[turn].state == stepped[turn].state) << "turn " << turn;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(SceneFreeTest, CardSkillByIdPlaysOnlyAHeldSkillInTheChoicePhase) {
    StartRun();
    SetBoard("1:monster 600 att=6, 2:gold 3, 3:gold 3, 4:gold 3");
    EXPECT_FALSE(Logic().PlayCardSkillId(518)) << "a skill not held";
    Logic().AddCardSkill(518, nullptr);
    Hero().HP = 1;
    Logic().CardClickAt(3);
    ASSERT_NE(Logic().battleState, EBattle_choice);
    EXPECT_TRUE(Logic().PlayCardSkillId(518));
    EXPECT_EQ(Logic().CardSkillList, std::vector<int>{518}) << "played outside the choice phase";
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_TRUE(Logic().PlayCardSkillId(518));
    EXPECT_TRUE(Logic().CardSkillList.empty());
    EXPECT_EQ(Hero().HP, Hero().MaxHp);
}

TEST_F(SceneFreeTest, ARunOnTheTimersMovesWithThemAfterARunOnTheOwnClock) {
    InstallRows();
    GameData::Instance().Init();
    GameData::Instance().TeachID = 1;
    Logic().InitNewBattle();
    ASSERT_TRUE(Logic().OwnClock());
    Logic().InitNewBattle(BattleLogic::ERunClock::Timers);
    EXPECT_FALSE(Logic().OwnClock());
    // The own clock would run the opening delay twice as fast; it is left alone.
    Logic().Step(0.6f);
    Step(0.6f);
    EXPECT_EQ(Logic().battleState, EBattle_null) << "the opening second went by early";
    EXPECT_TRUE(RunUntilSettled(1.0f));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
}

// Shown again, the choice tip and the gold label wait from the last time, on either clock.
TEST_F(SceneFreeTest, ATipOrLabelShownAgainWaitsFromTheLastTime) {
    InstallRows();
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own clock" : "timers");
        GameData::Instance().Init();
        GameData::Instance().TeachID = 1;
        Logic().InitNewBattle(own ? BattleLogic::ERunClock::Own : BattleLogic::ERunClock::Timers);
        auto run = [&](float seconds) {
            if (!own) {
                Step(seconds);
                return;
            }
            for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
                Logic().Step(0.05f);
        };
        run(1.5f);
        ASSERT_EQ(Logic().battleState, EBattle_choice);
        // Position 1 is out of the hero's reach from 3.
        SetBoard("1:gold 2");
        Logic().CardClickAt(1);
        run(0.6f);
        Logic().CardClickAt(1);
        run(0.6f);
        EXPECT_EQ(presenter.tipShownFor, Logic().heroPos) << "hidden a second after the first tap";
        run(0.5f);
        EXPECT_EQ(presenter.tipShownFor, 0);

        presenter.shownGold = -1;
        GameData::Instance().AddGold(3);
        run(0.2f);
        GameData::Instance().AddGold(4);
        run(0.2f);
        EXPECT_EQ(presenter.shownGold, -1) << "drawn before the last change had waited";
        run(0.2f);
        EXPECT_EQ(presenter.shownGold, 7);
        Logic().End();
    }
}

}  // namespace
}  // namespace testing_battle
