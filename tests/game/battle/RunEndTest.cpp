/*
 * Ends runs by death and by giving up, and checks when the score is booked, what the history
 * records and that nothing of an old run reaches the next one. The tests gain gold, end the run
 * through Die() or the confirmed back button, then step the clock past the delays. A death shows
 * its end screen first and books shortly after, while giving up books after a short fade; both
 * finish with one "leave" to the presenter.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/battle/BattleConfig.h"
#include "game/core/GameEventMgr.h"
#include "game/player/GameData.h"
#include "game/player/PlayerRecords.h"
#include "game/player/RunHistory.h"
#include "tests/game/battle/BattleFixture.h"

namespace testing_battle {
namespace {

using namespace game;

class RunEndTest : public BattleFixture {
  protected:
    void SetUp() override {
        Logic().CurrentStage = kStage;
        StartRun();
        // A best of 20 lies between the runs of 10 and 35 gold below, so one keeps it and the
        // other replaces it.
        GameData::Instance().SetStageStore(Logic().CurrentStage, 20);
    }
    int StageBest() { return GameData::Instance().GetStageData(Logic().CurrentStage)->Score; }
    void Gain(int num) {
        GameData::Instance().AddGold(num);
        Step(0.35f);
    }
    void Die() {
        SetBoard("3:monster 600 att=9;hp=2 max=20 weapon=none");
        Take(3);
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_EQ(Logic().battleState, EBattle_end);
    }
};

TEST_F(RunEndTest, DeathShowsTheEndScreenThenBooksTheRun) {
    Gain(35);
    Logic().hongbaoshiNum = 4;
    Die();
    // The two steps enclose the moment the end screen is due: nothing after 1.75 s, shown by 1.85
    // s.
    Step(1.75f);
    EXPECT_FALSE(presenter.Saw("lost 35"));
    Step(0.1f);
    EXPECT_TRUE(presenter.Saw("lost 35"));
    EXPECT_EQ(StageBest(), 20) << "booked only after the end screen opens";
    Step(0.3f);
    EXPECT_EQ(StageBest(), 35);
    EXPECT_EQ(Logic().HeroRecord()->Score, 35);
    EXPECT_EQ(GameData::Instance().Chengjiu[2], 4);
    EXPECT_EQ(presenter.Count("leave"), 1);
    EXPECT_TRUE(Logic().cardList.empty());
    // The gold listener is gone with the run.
    GameData::Instance().AddGold(5);
    EXPECT_EQ(Logic().gold, 35);
}

TEST_F(RunEndTest, GivingUpBooksLikeADeathWithoutTheEndScreen) {
    Gain(10);
    Logic().BackClick();
    ASSERT_TRUE(presenter.confirmAnswer);
    // Answering no must leave the run as it was, with no fade and all ten cards.
    presenter.confirmAnswer(false);
    Step(1.0f);
    EXPECT_FALSE(presenter.Saw("fade"));
    EXPECT_EQ(Logic().cardList.size(), 10u);

    Logic().BackClick();
    presenter.confirmAnswer(true);
    EXPECT_TRUE(presenter.Saw("fade"));
    Step(0.35f);
    EXPECT_EQ(StageBest(), 20) << "a lower run keeps the best";
    EXPECT_EQ(Logic().HeroRecord()->Score, 10);
    EXPECT_TRUE(presenter.Saw("leave"));
    EXPECT_FALSE(presenter.Saw("lost 10"));
}

TEST_F(RunEndTest, AnEndedRunIsBookedOnce) {
    Gain(30);
    Die();
    Logic().BackClick();
    presenter.confirmAnswer(true);
    // Long enough for both pending endings, the fade and the death's end screen, so a second
    // booking would show up as a second "leave".
    Step(3.0f);
    EXPECT_EQ(presenter.Count("leave"), 1);
    EXPECT_EQ(StageBest(), 30);
}

TEST_F(RunEndTest, EveryEndedRunIsRecordedInTheHistoryWithHowItEnded) {
    Gain(12);
    Die();
    Step(2.5f);
    auto runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].stage, kStage);
    EXPECT_EQ(runs[0].hero, GameData::Instance().BattleHeroID);
    EXPECT_EQ(runs[0].score, 12);
    // Taking the deadly card is the run's one turn; gaining gold counts for none.
    EXPECT_EQ(runs[0].turns, 1);
    EXPECT_EQ(runs[0].ending, RunEnding::Card);
    EXPECT_EQ(runs[0].causeId, 600);
    EXPECT_FALSE(runs[0].revived);

    // A revive continues the same run; its second ending replaces the first.
    Logic().bMovieRevive = true;
    StartRun();
    Gain(5);
    Die();
    Step(2.5f);
    runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].revived);
    // The revived run carries on its totals: 12 + 5 gold and 1 + 1 turns.
    EXPECT_EQ(runs[0].score, 17);
    EXPECT_EQ(runs[0].turns, 2);

    Logic().bMovieRevive = false;
    StartRun();
    Logic().BackClick();
    presenter.confirmAnswer(true);
    Step(0.35f);
    runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].ending, RunEnding::GaveUp);
    EXPECT_EQ(runs[1].turns, 0);
    EXPECT_NE(runs[1].id, runs[0].id);
}

TEST_F(RunEndTest, LosingFocusBooksAndSavesMidRun) {
    Logic().CheckSave();
    EXPECT_FALSE(std::filesystem::exists(GameData::SavePath())) << "nothing to book at 0 gold";
    Gain(30);
    Logic().CheckSave();
    EXPECT_EQ(StageBest(), 30);
    EXPECT_EQ(Logic().HeroRecord()->Score, 30);
    EXPECT_TRUE(std::filesystem::exists(GameData::SavePath()));
    EXPECT_EQ(Logic().cardList.size(), 10u) << "the run goes on";
}

TEST_F(RunEndTest, AHeroAddedDuringTheRunLeavesTheRunsHeroIntact) {
    Gain(25);
    // Grows the player's hero list past its storage, as an unlock mid-run does.
    auto& heroes = GameData::Instance().HeroDataList;
    const std::size_t owned = heroes.size();
    // Going beyond the capacity forces the vector to move its elements, so a pointer or reference
    // to the run's hero taken earlier would dangle when the score is booked.
    const std::size_t grown = 4 * heroes.capacity() + 16;
    for (int id = 2; heroes.size() < grown; ++id)
        heroes.push_back(HeroData::Make(id, 1, 0));
    SetBoard("3:gold 5;hp=20 max=20");
    Take(3);
    Die();
    Step(2.2f);
    ASSERT_EQ(presenter.Count("leave"), 1);
    // The 25 gained and the 5 from the card, booked to the first hero after the list has moved.
    EXPECT_EQ(heroes.front().Score, 30);
    EXPECT_GT(heroes.size(), owned);
}

TEST_F(RunEndTest, ADeathsDelaysEndWithTheRun) {
    Gain(10);
    Die();
    // Given up at once, and a new run started before the end screen was due.
    Logic().BackClick();
    presenter.confirmAnswer(true);
    Step(0.35f);
    ASSERT_EQ(presenter.Count("leave"), 1);
    StartRun();
    presenter.events.clear();
    // Runs well past the time at which the old run's end screen was due.
    Step(3.0f);
    EXPECT_FALSE(presenter.Saw("lost 0")) << "the old run's end screen came to the new run";
    EXPECT_FALSE(presenter.Saw("leave"));
    EXPECT_EQ(Logic().battleState, EBattle_choice);
    EXPECT_EQ(Logic().cardList.size(), 10u);
}

TEST_F(RunEndTest, GoldDoublingPaysGoldCardsOnly) {
    NewCase();
    Logic().CurrentStage = kStage;
    InstallRows(EHSkill_GoldDouble);
    StartRun();
    SetBoard("3:gold 5;hp=20 max=20");
    Take(3);
    Step(0.35f);
    // The card's 5 is paid twice; the weapon sold below adds its plain 5, making 15.
    EXPECT_EQ(Logic().gold, 10);
    SetBoard(";hp=20 max=20 weapon=400/5");
    Logic().SellWeaponClick();
    Step(0.35f);
    EXPECT_EQ(Logic().gold, 15);
}

}  // namespace
}  // namespace testing_battle
