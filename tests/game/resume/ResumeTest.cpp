/*
 * Plays runs from fixed seeds, breaks them off, and checks what a new session makes of the run
 * file: resuming it, giving it up, failing to play it back, or finding none. Play records the
 * board of each completed turn under the number of inputs the file then held. After NewSession,
 * the size of the loaded run's input list is the key that finds the board it must return to. The
 * seeds drive both the battle and the inputs, so a failing seed can be played again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "game/battle/RunResume.h"
#include "game/player/GameData.h"
#include "game/player/RunHistory.h"
#include "game/player/RunJournal.h"
#include "game/tables/Language.h"
#include "tests/game/resume/ResumeFixture.h"

namespace testing_resume {
namespace {

using namespace game;

// What was seen when a turn completed. The board text contains the player's gold as well, but the
// separate number lets the booking be checked without taking the text apart.
struct Kept {
    std::string board;
    int playerGold = 0;
};

class ResumeTest : public ResumeFixture {
  protected:
    // Plays `frames` frames from a fresh run of `seed`; the boards of the completed turns, by
    // the number of inputs the run file held.
    std::map<std::size_t, Kept> Play(std::uint32_t seed, int frames) {
        std::mt19937 rng(seed);
        std::map<std::size_t, Kept> kept;
        StartRunOf(seed);
        for (int f = 0; f < frames; ++f) {
            PlayFrame(rng, [&](std::size_t inputs, const std::string& board) {
                // emplace keeps the first board told for an input count, so a later report with no
                // new input in the file does not replace it.
                kept.emplace(inputs, Kept{board, GameData::Instance().GetGold()});
            });
            // A new run's file holds fewer inputs: only the run being played counts.
            if (Logic().RunBooked())
                kept.clear();
        }
        return kept;
    }
};

// Twelve seeds with different lengths break their runs off at different points. For each, the run
// is played, the session dropped, the run resumed, its board and gold compared, and play continued
// for up to 400 frames.
TEST_F(ResumeTest, AResumedRunStandsAsAtItsLastCompletedTurnWithItsGoldBookedOnce) {
    eng::LogCapture log;
    int compared = 0;
    for (const auto& [seed, frames] : std::vector<std::pair<std::uint32_t, int>>{{11, 300},
                                                                                 {12, 900},
                                                                                 {13, 1500},
                                                                                 {14, 2500},
                                                                                 {15, 4000},
                                                                                 {16, 700},
                                                                                 {17, 1100},
                                                                                 {18, 2000},
                                                                                 {19, 3000},
                                                                                 {20, 600},
                                                                                 {21, 1800},
                                                                                 {22, 2200}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::map<std::size_t, Kept> kept = Play(seed, frames);
        NewSession();
        const auto run = RunFile::Load();
        // No run file is a valid outcome, for instance when the frames ended just after a run was
        // booked.
        if (!run)
            continue;
        const auto at = kept.find(run->inputs.size());
        // A tap made while the rules acted starts the next turn in the frame that completed the
        // last one, so no board was seen between them.
        if (at == kept.end()) {
            NewSession();
            continue;
        }
        // NewSession replaced the battle logic, so the presenter is attached to the new one, and
        // before Resume so that it receives what the playback shows.
        Logic().SetPresenter(&presenter);
        Resume(*run);
        EXPECT_EQ(Board(), at->second.board);
        // The quiet playback passes the cards' looks on to the screen.
        for (const auto& card : Logic().cardList) {
            const auto& view = presenter.ViewOf(*card);
            EXPECT_TRUE(view.shown && !view.hidden) << "card at " << card->Pos;
            EXPECT_EQ(view.name, card->Name()) << "card at " << card->Pos;
        }
        // A save made in the middle of a run may already hold part of its gold. If the player had
        // 40 when the turn completed, there must be 40 again after the playback, not 40 plus that
        // part.
        EXPECT_EQ(GameData::Instance().GetGold(), at->second.playerGold)
            << "gold a focus-loss save kept is not booked again";
        ++compared;
        // The resumed run goes on being kept from where it stood.
        std::mt19937 rng(seed + 100);
        // Tracks the highest input count told after resuming. It must exceed the loaded count,
        // which shows that new inputs are added to the old ones and the file is not begun again.
        std::size_t longest = 0;
        for (int f = 0; f < 400 && !Logic().RunBooked(); ++f)
            PlayFrame(rng, [&](std::size_t inputs, const std::string&) {
                longest = std::max(longest, inputs);
            });
        // A run that was booked within those frames is left out, as it may have ended before
        // another turn was told.
        if (!Logic().RunBooked()) {
            EXPECT_GT(longest, run->inputs.size());
        }
        NewSession();
    }
    // Seeds may be skipped above, so at least four real comparisons are required; otherwise the
    // test could pass without having checked anything.
    EXPECT_GE(compared, 4);
    // The capture was opened before the first seed, so an error logged during play, reload or
    // playback of any of them counts. The loop after it puts the texts into the test's output.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    for (const auto& line : log.Texts(eng::LogLevel::Error))
        ADD_FAILURE() << line;
}

// Seed 23 with 1200 frames has to leave an unfinished, unrevived run with gold. The assertions at
// the top state this, so a change in the rules that alters the run fails there and not in the
// booking checks.
TEST_F(ResumeTest, DecliningBooksTheRunAsGivenUpWhereItStood) {
    const std::map<std::size_t, Kept> kept = Play(23, 1200);
    NewSession();
    const auto run = RunFile::Load();
    ASSERT_TRUE(run);
    ASSERT_FALSE(run->revive) << "a revive continues its first part's history entry";
    ASSERT_GT(run->turnGold, 0) << "a run with gold shows the booking";
    // Play may have booked earlier runs into the history, so the count is compared with its value
    // before giving up.
    const std::size_t historyBefore = RunHistory::Load().runs.size();
    EXPECT_EQ(RunResume::GiveUp(Logic(), *run), "");
    EXPECT_FALSE(RunFile::Load()) << "booked runs are not offered again";
    const auto runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), historyBefore + 1);
    EXPECT_EQ(runs.back().ending, RunEnding::GaveUp);
    EXPECT_EQ(runs.back().score, run->turnGold);
    EXPECT_EQ(runs.back().turns, run->turns);
    EXPECT_EQ(runs.back().seed, run->seed);
    // What was booked reached the disk.
    const int gold = GameData::Instance().GetGold();
    // Giving up must leave the player with the gold seen when the last completed turn was told.
    // The map's at throws if no board was told for that input count.
    EXPECT_EQ(gold, kept.at(run->inputs.size()).playerGold);
    NewSession();
    EXPECT_EQ(GameData::Instance().GetGold(), gold);
}

TEST_F(ResumeTest, ARunThatDoesNotPlayBackIsToldToThePlayer) {
    Play(24, 900);
    NewSession();
    // Not const, because the test alters this loaded copy before resuming it; the file on disk
    // stays as it was.
    auto run = RunFile::Load();
    ASSERT_TRUE(run);
    const auto tap = std::find_if(run->inputs.begin(), run->inputs.end(), [](const RunInput& in) {
        return in.kind == RunInput::Kind::Tap;
    });
    ASSERT_NE(tap, run->inputs.end());
    // A card of no row: the board went another way.
    tap->check = -1;
    Logic().SetPresenter(&presenter);
    eng::LogCapture log;
    Resume(*run);
    EXPECT_TRUE(presenter.Saw("tip " + Language::GetLanguage(TextIds::resumeFailed)));
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
    Logic().SetPresenter(nullptr);
}

// A run file must exist exactly when the run is not the tutorial's, keeping is switched on and the
// run is not booked. The first row meets all three conditions and each other row breaks one of
// them.
TEST_F(ResumeTest, OnlyARunBeingPlayedByThePlayerIsKept) {
    const struct {
        const char* what;
        bool tutorial;
        bool keeping;
        bool booked;
    } cases[] = {
        {"a run in play", false, true, false},
        {"the tutorial's run", true, true, false},
        {"a run of the rules-only bot", false, false, false},
        {"a booked run", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the file of the previous case, which would otherwise be taken for this
        // one's.
        RunFile::Remove();
        GameData::Instance().TeachID = c.tutorial ? 0 : 1;
        RunResume::SetKeeping(c.keeping);
        StartRunOf(5);
        ASSERT_TRUE(RunUntilSettled());
        Take(3);
        if (c.booked)
            Logic().BattleEnd();
        EXPECT_EQ(RunFile::Load().has_value(), !c.tutorial && c.keeping && !c.booked);
        // Keeping is switched back on for the cases and tests that follow.
        RunResume::SetKeeping(true);
        NewSession();
        // Set after NewSession, because that replaces the player's data with what the save holds.
        GameData::Instance().TeachID = 1;
    }
}

}  // namespace
}  // namespace testing_resume
