/*
 * Tests the history of played runs from its text format up to the journal that fills it. Plain
 * tests cover encoding, decoding, summaries and printing on values in memory; the fixture tests go
 * through the history file in the temporary data folder. There, booking reads the stored runs,
 * adds or replaces one and writes them back, and the journal books a run when it finishes. The
 * last test kills a process in mid-booking to show that the file stays readable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "game/battle/BattleFuncion.h"
#include "game/player/RunHistory.h"
#include "game/player/RunJournal.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;
using namespace testing_player;

PlayedRun SampleRun(std::int64_t id, std::int32_t stage, std::int32_t hero, std::int32_t score) {
    PlayedRun run;
    run.id = id;
    // The end time follows the id, so a run with a higher id is also the newer one: id 2 ends at
    // 1798000002.
    run.endedAt = 1798000000 + id;
    run.stage = stage;
    run.hero = hero;
    run.heroLevel = 3;
    run.skills = {{100, 2}, {101, 1}};
    run.seed = 4321;
    run.score = score;
    run.turns = 57;
    run.gold = 1200;
    run.ending = RunEnding::Card;
    run.causeId = 605;
    return run;
}

// Puts text in place without the history code, so a test can start from a damaged or ready-made
// file.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const std::string& path) {
    std::string text;
    eng::ReadWholeFile(path, text);
    return text;
}

// Reads the folder itself, so copies set aside by another process are found as well, which a
// notice held in memory could not show.
std::vector<std::string> DamagedCopies() {
    std::vector<std::string> names;
    for (const std::string& name : SaveFolderFiles())
        if (name.starts_with(std::string(RunHistory::kFileName) + ".damaged-"))
            names.push_back(name);
    return names;
}

class RunHistoryTest : public PlayerFixture {
  protected:
    // The notice can outlast a test and resetting the player does not take it, so one left by an
    // earlier test is discarded here.
    RunHistoryTest() { RunHistory::TakeDamageNotice(); }
};

TEST(RunHistoryFileTest, EveryKindOfRunComesBackAsItWasWritten) {
    std::vector<PlayedRun> runs;
    runs.push_back(SampleRun(1, 301, 1, 40));
    PlayedRun bare = SampleRun(2, 302, 2, 0);
    bare.skills.clear();
    bare.ending = RunEnding::GaveUp;
    bare.causeId = 0;
    runs.push_back(bare);
    // Score and seed sit at the top of their 32-bit ranges, signed and unsigned, and the gold
    // below is negative, which the format must accept.
    PlayedRun revived = SampleRun(3, 312, 10, 2147483647);
    revived.revived = true;
    revived.seed = 4294967295u;
    revived.ending = RunEnding::TurnEnd;
    revived.causeId = 0;
    revived.gold = -5;
    runs.push_back(revived);
    // Id 5 is placed before id 4 on purpose: decoding must keep the order of the text and not sort
    // by id.
    PlayedRun daily = SampleRun(5, 301, 1, 70);
    daily.daily = 20261226;
    runs.push_back(daily);
    PlayedRun unknown = SampleRun(4, 303, 3, 12);
    unknown.ending = RunEnding::Unknown;
    unknown.skills = {{100, 16}, {105, 1}, {109, 9}};
    runs.push_back(unknown);

    const auto decoded = RunHistoryFile::Decode(RunHistoryFile::Encode(runs));
    ASSERT_TRUE(decoded.runs) << decoded.problem;
    EXPECT_EQ(*decoded.runs, runs);

    // A history without runs is valid and decodes to an empty list, unlike a text of no length,
    // which is refused as damaged.
    const auto empty = RunHistoryFile::Decode(RunHistoryFile::Encode({}));
    ASSERT_TRUE(empty.runs) << empty.problem;
    EXPECT_TRUE(empty.runs->empty());
}

TEST(RunHistoryFileTest, AHistoryFromBeforeTheDailyRunReadsAsOrdinaryRuns) {
    std::string text = RunHistoryFile::Encode({SampleRun(1, 301, 1, 40)});
    // Removes the 8 characters of the field, its leading space included, leaving a line that is
    // well formed but lacks daily.
    text.replace(text.find(" daily=0"), 8, "");
    const auto decoded = RunHistoryFile::Decode(text);
    ASSERT_TRUE(decoded.runs) << decoded.problem;
    // The missing field reads as 0, the value an ordinary run carries. Other fields have no such
    // default: a line without turns is refused.
    EXPECT_EQ(decoded.runs->at(0), SampleRun(1, 301, 1, 40));
}

TEST(RunHistoryFileTest, DamagedTextIsRefusedWithTheLineAndFieldNamed) {
    const std::string good = RunHistoryFile::Encode({SampleRun(1, 301, 1, 40)});
    // Splits the text after its first line break into the header and the single run line.
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string line = good.substr(header.size());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = line;
        text.replace(text.find(from), from.size(), to);
        return header + text;
    };
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"other file", "hello\n", "line 1: this is not a run history file"},
        {"newer version", "tencards-history 2\n", "line 1: the history is of version 2"},
        {"cut off", good.substr(0, good.size() - 5), "line 2 is cut off"},
        {"missing field", replaced(" turns=57", ""), "line 2: the field turns is missing"},
        {"bad number", replaced("score=40", "score=4x"), "line 2: the field score is \"4x\""},
        {"ending out of range", replaced("ending=1", "ending=7"), "line 2: the field ending"},
        {"negative turns", replaced("turns=57", "turns=-1"), "line 2: the field turns"},
        {"bad skills", replaced("skills=100:2,101:1", "skills=100:2,"), "the field skills"},
        {"not a pair", replaced(" revived=0", " revived"), "\"revived\" is not a key=value"},
        {"second line garbage", good + "xyz\n", "line 3: it does not start with \"run\""},
        {"bad daily", replaced("daily=0", "daily=x"), "line 2: the field daily"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = RunHistoryFile::Decode(c.text);
        EXPECT_FALSE(decoded.runs);
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos) << decoded.problem;
    }
}

// Scores need not be sorted. For an even count the median is the mean of the middle two: 5, 40,
// 10, 0 sorts to 0, 5, 10, 40 and gives 7.5. The best of -3 and -4 is -3, so a search for it must
// not start from 0. Whole medians print without a decimal part.
TEST(RunHistorySummaryTest, BestMedianAndCountPerStageAndPerHero) {
    const struct {
        std::vector<int> scores;
        ScoreSummary expected;
        const char* median;
    } cases[] = {
        {{}, {0, 0, 0}, "0"},
        {{7}, {1, 7, 7}, "7"},
        {{30, 10, 20}, {3, 30, 20}, "20"},
        {{5, 40, 10, 0}, {4, 40, 7.5}, "7.5"},
        {{-3, -4}, {2, -3, -3.5}, "-3.5"},
    };
    for (const auto& c : cases) {
        const ScoreSummary s = Summarise(c.scores);
        EXPECT_EQ(s.count, c.expected.count);
        EXPECT_EQ(s.best, c.expected.best);
        EXPECT_DOUBLE_EQ(s.median, c.expected.median);
        EXPECT_EQ(MedianText(s.median), c.median);
    }

    const std::vector<PlayedRun> runs = {SampleRun(1, 301, 1, 10), SampleRun(2, 301, 2, 50),
                                         SampleRun(3, 302, 1, 20), SampleRun(4, 301, 1, 30)};
    // Stage 301 holds 10, 50 and 30, so its median is 30; hero 1 holds 10, 20 and 30 across two
    // stages, so the median there is 20.
    const auto byStage = SummariseByStage(runs);
    ASSERT_EQ(byStage.size(), 2u);
    EXPECT_EQ(byStage.at(301).count, 3);
    EXPECT_EQ(byStage.at(301).best, 50);
    EXPECT_DOUBLE_EQ(byStage.at(301).median, 30);
    EXPECT_EQ(byStage.at(302).count, 1);
    const auto byHero = SummariseByHero(runs);
    ASSERT_EQ(byHero.size(), 2u);
    EXPECT_EQ(byHero.at(1).count, 3);
    EXPECT_DOUBLE_EQ(byHero.at(1).median, 20);
    EXPECT_EQ(byHero.at(2).best, 50);
}

TEST(RunHistoryPrintTest, NewestRunComesFirstInTextAndJson) {
    PlayedRun older = SampleRun(1, 301, 1, 10);
    PlayedRun newer = SampleRun(2, 302, 2, 99);
    newer.revived = true;
    newer.ending = RunEnding::GaveUp;
    // The runs go in oldest first, as the history stores them, and the printer has to turn the
    // order round.
    const std::string text = HistoryText({older, newer});
    EXPECT_LT(text.find("stage 302"), text.find("stage 301")) << text;
    EXPECT_NE(text.find("gave up  revived"), std::string::npos) << text;
    EXPECT_NE(text.find("card 605"), std::string::npos) << text;
    EXPECT_EQ(HistoryText({}), "No runs recorded yet.\n");

    const std::string json = HistoryJson({older, newer});
    EXPECT_LT(json.find("\"stage\": 302"), json.find("\"stage\": 301")) << json;
    EXPECT_NE(json.find("\"skills\": [{\"id\": 100, \"level\": 2}, {\"id\": 101, \"level\": 1}]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"revived\": true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"daily\": null"), std::string::npos) << json;
    // Set only after json was built, so the text above shows null for an ordinary run while these
    // calls print 20261226 as a date.
    newer.daily = 20261226;
    EXPECT_NE(HistoryJson({newer}).find("\"daily\": \"2026-12-26\""), std::string::npos);
    EXPECT_NE(HistoryText({newer}).find("  daily 2026-12-26"), std::string::npos);
    EXPECT_NE(json.find("\"date\": \"" + RunDateText(newer.endedAt) + "\""), std::string::npos);
    EXPECT_EQ(HistoryJson({}), "{\"runs\": []}\n");
    // The epoch must print as midnight, so dates are in UTC and not in the machine's own time
    // zone.
    EXPECT_EQ(RunDateText(0), "1970-01-01 00:00");
}

TEST_F(RunHistoryTest, BookingAddsRunsReplacesARevivedOneAndKeepsTheNewestFiveHundred) {
    EXPECT_TRUE(RunHistory::Load().runs.empty());
    ASSERT_TRUE(RunHistory::Book(SampleRun(1, 301, 1, 10)));
    ASSERT_TRUE(RunHistory::Book(SampleRun(2, 301, 1, 20)));
    // Same id as the first run, which is what marks it as a replacement and not a third entry.
    PlayedRun again = SampleRun(1, 301, 1, 35);
    again.revived = true;
    ASSERT_TRUE(RunHistory::Book(again));
    auto loaded = RunHistory::Load();
    ASSERT_EQ(loaded.runs.size(), 2u);
    // The replacement takes the old run's place at the front and does not move to the end.
    EXPECT_EQ(loaded.runs[0], again);
    EXPECT_EQ(loaded.runs[1].id, 2);

    // A full history drops its oldest run for the next one.
    std::vector<PlayedRun> full;
    // Ids 1 to the limit fill the history exactly. Writing the file in one go saves booking each
    // run separately.
    for (int id = 1; id <= static_cast<int>(RunHistoryFile::kMaxRuns); ++id)
        full.push_back(SampleRun(id, 301, 1, id));
    WriteText(RunHistory::Path(), RunHistoryFile::Encode(full));
    ASSERT_TRUE(RunHistory::Book(SampleRun(9000, 301, 1, 1)));
    loaded = RunHistory::Load();
    ASSERT_EQ(loaded.runs.size(), RunHistoryFile::kMaxRuns);
    // Id 1 was dropped to make room for 9000, so the list now begins at 2 and the size stays at
    // the limit.
    EXPECT_EQ(loaded.runs.front().id, 2);
    EXPECT_EQ(loaded.runs.back().id, 9000);
    EXPECT_FALSE(RunHistory::TakeDamageNotice());
}

TEST_F(RunHistoryTest, ADamagedFileIsKeptAsideAndANewHistoryStartsWithTheNextRun) {
    // The second line has no line break at its end, which is how a cut-off write is recognised.
    const std::string damaged = "tencards-history 1\nrun id=1 stage=30";
    WriteText(RunHistory::Path(), damaged);
    // Booking meets the damage: it still succeeds, sets the old file aside and starts a list
    // holding just this run.
    ASSERT_TRUE(RunHistory::Book(SampleRun(7, 302, 2, 44)));

    const auto notice = RunHistory::TakeDamageNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->problem.find("line 2 is cut off"), std::string::npos) << notice->problem;
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::path(notice->keptAs).filename().string(), copies[0]);
    // The copy must match the damaged text exactly, so nothing of the old history is lost.
    EXPECT_EQ(ReadText(notice->keptAs), damaged);
    const auto loaded = RunHistory::Load();
    EXPECT_TRUE(loaded.problem.empty());
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].id, 7);
    EXPECT_FALSE(RunHistory::TakeDamageNotice()) << "the notice is given once";
}

TEST_F(RunHistoryTest, TheJournalBooksWhatTheRunWasAndHowItEnded) {
    Player().Init();
    // Only skill 101 gets a level; 100 is selected without one and is expected in the booked run
    // at level 1.
    Player().SetSkill(101, 4);
    Player().SelectSkillList = {100, 101};
    Player().BattleHeroID = 1;
    Player().GetHeroData(1)->Level = 5;
    Player().AddGold(300);
    // Replaces the fixture's seed of 1234, so finding 777 in the booked run shows that the journal
    // took the current seed.
    BattleFuncion::SetRandomSeed(777);

    RunJournal& journal = RunJournal::Current();
    // A turn while no run is on counts for nothing.
    journal.Turn(601);
    journal.Begin(302, false);
    journal.Turn(601);
    journal.Turn(701);
    ASSERT_TRUE(journal.Finish(25, false));
    EXPECT_FALSE(journal.Finish(25, false)) << "a run is booked once";

    journal.Begin(301, false);
    journal.Turn(601);
    // Changes the ending of the run in progress: it is booked as TurnEnd with cause 0, although
    // card 601 was the last one played.
    journal.DiedAtTurnEnd();
    ASSERT_TRUE(journal.Finish(3, false));

    journal.Begin(303, false);
    journal.Turn(604);
    // The second argument marks the run as given up, which takes precedence over the card of the
    // last turn.
    ASSERT_TRUE(journal.Finish(8, true));

    const auto runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), 3u);
    const PlayedRun& first = runs[0];
    EXPECT_EQ(first.stage, 302);
    EXPECT_EQ(first.hero, 1);
    EXPECT_EQ(first.heroLevel, 5);
    EXPECT_EQ(first.skills, (std::vector<RunSkill>{{100, 1}, {101, 4}}));
    EXPECT_EQ(first.seed, 777u);
    // Cards 601 and 701 after Begin make two turns; the call before Begin is left out. The cause
    // below is the last card, 701.
    EXPECT_EQ(first.turns, 2);
    EXPECT_EQ(first.score, 25);
    EXPECT_EQ(first.gold, 300);
    EXPECT_EQ(first.ending, RunEnding::Card);
    EXPECT_EQ(first.causeId, 701);
    EXPECT_FALSE(first.revived);
    // The time comes from the real clock, so only a lower bound can be checked.
    EXPECT_GT(first.endedAt, 1700000000);
    EXPECT_EQ(runs[1].ending, RunEnding::TurnEnd);
    EXPECT_EQ(runs[1].causeId, 0);
    EXPECT_EQ(runs[2].ending, RunEnding::GaveUp);
    // Ids must differ even though these runs are booked moments apart, since a shared id could
    // make one replace another.
    EXPECT_NE(runs[0].id, runs[1].id);
    EXPECT_NE(runs[1].id, runs[2].id);
}

TEST_F(RunHistoryTest, ARevivedRunIsOneRunWithItsTurnsCountedOnAndItsLastScore) {
    Player().Init();
    RunJournal& journal = RunJournal::Current();
    journal.Begin(301, false);
    journal.Turn(601);
    ASSERT_TRUE(journal.Finish(10, false));
    // Passing true continues the run just finished instead of opening a new one, so the next
    // Finish replaces its entry.
    journal.Begin(301, true);
    journal.Turn(602);
    journal.Turn(603);
    ASSERT_TRUE(journal.Finish(40, false));

    const auto runs = RunHistory::Load().runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].revived);
    // One turn before the revival and two after it make 3. The score is not added up: 40 replaces
    // 10.
    EXPECT_EQ(runs[0].turns, 3);
    EXPECT_EQ(runs[0].score, 40);
    EXPECT_EQ(runs[0].causeId, 603);
}

// Books in a loop until killed.
[[noreturn]] void BookForever() {
    alarm(20);
    // Run ids cycle through 1 to 40 and stages through 301 to 303: a counter of 41 gives id 2 on
    // stage 303. The score is the counter itself, so it keeps changing.
    for (std::int64_t id = 1;; ++id)
        RunHistory::Book(
            SampleRun(id % 40 + 1, 301 + static_cast<int>(id % 3), 1, static_cast<int>(id)));
}

TEST_F(RunHistoryTest, KillingTheProcessWhileItBooksNeverLeavesADamagedHistory) {
    // A whole file exists before the first kill, so an empty history later on would mean that runs
    // were lost.
    ASSERT_TRUE(RunHistory::Book(SampleRun(1, 301, 1, 1)));
    // A fixed seed repeats the same series of delays, though the point a child has reached when
    // killed still varies.
    std::mt19937 delays(20261226);
    std::uniform_int_distribution<int> micros(0, 20000);
    // The trailing underscore keeps the counter from hiding the kill function called in the loop.
    for (int kill_ = 0; kill_ < 30; ++kill_) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child stays in its loop until a signal ends it and never reaches the checks below.
        if (child == 0)
            BookForever();
        std::this_thread::sleep_for(std::chrono::microseconds(micros(delays)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Reaping the child first means that no writer is active during the load.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto loaded = RunHistory::Load();
        ASSERT_TRUE(loaded.problem.empty()) << "after kill " << kill_ << ": " << loaded.problem;
        EXPECT_FALSE(loaded.runs.empty());
    }
    // Each child begins from the file its killed predecessor left. Had it met damage there,
    // booking would have set a copy aside, which the parent's own loads could miss.
    EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
