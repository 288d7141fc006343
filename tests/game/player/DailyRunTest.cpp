/*
 * Checks the daily run: a seed computed from the date, a small text record of the day's try, and
 * its part in the run journal and history. Days are integers such as 20261226, and SetToday fixes
 * the current day so that tests do not depend on the clock. Begin stores an unfinished record
 * before play and Finish adds the score, which is how an abandoned try still counts as used. A
 * record that cannot be read is set aside and reported once through a notice shared by the whole
 * process. The last test kills a writing child process again and again to show that the stored
 * record stays readable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "game/player/DailyRun.h"
#include "game/player/RunHistory.h"
#include "game/player/RunJournal.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;
using namespace testing_player;

// Creates the folder first, since a test may write here before anything has been saved. The stream
// is closed when the statement ends, so the file can be read at once.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The prefix includes the record's file name, so damaged copies of other saves in the same folder
// are not counted.
std::vector<std::string> DamagedCopies() {
    std::vector<std::string> names;
    for (const std::string& name : SaveFolderFiles())
        if (name.starts_with(std::string(DailyRun::kFileName) + ".damaged-"))
            names.push_back(name);
    return names;
}

class DailyRunTest : public PlayerFixture {
  protected:
    DailyRunTest() {
        // Taking the notice throws away one that an earlier test may have left behind.
        DailyRun::TakeDamageNotice();
        DailyRun::SetToday(20261226);
    }
    ~DailyRunTest() override { DailyRun::SetToday(0); }
};

// The seed is a published rule: every player's game must give these numbers for these days.
TEST(DailySeedTest, TheSeedComesFromTheDateAloneByThePublishedRule) {
    // Repeats the rule independently of SeedOf: 32-bit FNV-1a over the dashed date, wrapping on
    // overflow, then folded into 90000000 values starting at 10000000. The result always has eight
    // digits.
    auto fnv = [](const std::string& text) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char c : text)
            hash = (hash ^ c) * 16777619u;
        return 10000000u + hash % 90000000u;
    };
    for (std::int32_t day : {19700101, 20261226, 20261227, 20280229, 99991231}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DailyRun::SeedOf(day), fnv(DailyRun::DayText(day)));
        EXPECT_GE(DailyRun::SeedOf(day), 10000000u);
        EXPECT_LE(DailyRun::SeedOf(day), 99999999u);
    }
    // A fixed number also catches a change made to both the rule above and SeedOf, or to the text
    // of the date.
    EXPECT_EQ(DailyRun::SeedOf(20261226), 83886772u);
    std::set<std::uint32_t> seeds;
    // Counting up the integer is valid only because the range stays within one month.
    for (std::int32_t day = 20270101; day <= 20270131; ++day)
        seeds.insert(DailyRun::SeedOf(day));
    EXPECT_EQ(seeds.size(), 31u) << "each day of a month has its own seed";
}

TEST(DailySeedTest, DaysAreReadAndWrittenAsCalendarDates) {
    // Both the dashed and the plain form are accepted. 2000 is a leap year because 400 divides it,
    // 2100 is not, and a day in 1969 is refused while 19700101 has a seed above.
    const struct {
        const char* text;
        std::optional<std::int32_t> day;
    } cases[] = {
        {"2026-12-26", 20261226}, {"20261226", 20261226}, {"2028-02-29", 20280229},
        {"2000-02-29", 20000229}, {"2100-02-29", {}},     {"2026-04-31", {}},
        {"2027-02-29", {}},       {"2026-13-01", {}},     {"2026-12-32", {}},
        {"1969-12-31", {}},       {"2026/12/26", {}},     {"", {}},
        {"2026-12-2x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DailyRun::ParseDay(c.text), c.day);
    }
    EXPECT_EQ(DailyRun::DayText(20261226), "2026-12-26");
    EXPECT_EQ(DailyRun::DayText(20270229), "?");
}

TEST(DailyFileTest, RecordsComeBackAsWrittenAndDamageIsNamed) {
    // The second record holds the largest seed and the largest score their types allow, so a
    // narrower type in between would show.
    for (const DailyRun::Record& record :
         {DailyRun::Record{20261226, 83886772u, 301, DailyRun::kUnfinished},
          DailyRun::Record{99991231, 4294967295u, 312, 2147483647}}) {
        DailyRun::Record back;
        std::string problem;
        ASSERT_TRUE(DailyRun::Decode(DailyRun::Encode(record), back, problem)) << problem;
        EXPECT_EQ(back, record);
    }
    const std::string good = DailyRun::Encode({20261226, 5, 301, 40});
    // Changes the first match in a valid record. The text to replace must occur in it, or replace
    // throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each case names a fragment of the expected message. A lost ending is told as a cut-off file
    // and not as a bad field, and a second record after the first is refused.
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a daily run file"},
        {"other file", "tencards-history 1\n", "not a daily run file"},
        {"newer version", replaced("daily 1", "daily 2"), "version 2"},
        {"cut off", good.substr(0, good.size() - 3), "cut off"},
        {"more lines", good + good, "followed by more"},
        {"missing field", replaced(" stage=301", ""), "the field stage is missing"},
        {"bad score", replaced("score=40", "score=-2"), "the field score is \"-2\""},
        {"no date", replaced("day=20261226", "day=20260230"), "not a date"},
        {"not a pair", replaced(" score=40", " score"), "not a key=value pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DailyRun::Record out;
        std::string problem;
        EXPECT_FALSE(DailyRun::Decode(c.text, out, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(DailyRunTest, TheDaysTryIsUsedWhenItBeginsAndKeepsItsScore) {
    EXPECT_FALSE(DailyRun::TodaysTry());
    ASSERT_TRUE(DailyRun::Begin(20261226, DailyRun::SeedOf(20261226), 301));
    auto today = DailyRun::TodaysTry();
    ASSERT_TRUE(today) << "a try closed mid-run is still used";
    EXPECT_EQ(today->score, DailyRun::kUnfinished);
    ASSERT_TRUE(DailyRun::Finish(20261226, 70));
    today = DailyRun::TodaysTry();
    ASSERT_TRUE(today);
    EXPECT_EQ(today->score, 70);
    EXPECT_EQ(today->stage, 301);
    // The next day's try is free again; yesterday's stays on file until then.
    DailyRun::SetToday(20261227);
    // TodaysTry compares the stored day with the current one, while Load returns whatever record
    // is on file.
    EXPECT_FALSE(DailyRun::TodaysTry());
    EXPECT_EQ(DailyRun::Load()->day, 20261226);
}

TEST_F(DailyRunTest, ADamagedFileIsKeptAsideToldOnceAndReplacedByTheNextTry) {
    // The text stops in the middle of the date, as a partly written file would.
    const std::string damaged = "tencards-daily 1\nday=2026";
    WriteText(DailyRun::Path(), damaged);
    EXPECT_FALSE(DailyRun::TodaysTry());
    // The notice is the path of the copy, which is read below to prove that no byte changed.
    const auto notice = DailyRun::TakeDamageNotice();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(DailyRun::TakeDamageNotice()) << "the notice is given once";
    ASSERT_EQ(DamagedCopies().size(), 1u);
    std::string kept;
    ASSERT_TRUE(eng::ReadWholeFile(*notice, kept));
    EXPECT_EQ(kept, damaged);
    ASSERT_TRUE(DailyRun::Begin(20261226, 9, 301));
    EXPECT_EQ(DailyRun::TodaysTry()->seed, 9u);
    EXPECT_FALSE(DailyRun::TakeDamageNotice());
}

TEST_F(DailyRunTest, TheScoredTryIsMarkedInTheHistoryAndAPracticeTryIsNot) {
    Player().Init();
    RunJournal& journal = RunJournal::Current();
    // The plan waits for the next journal Begin. True makes that run the scored try, false a
    // practice run.
    journal.PlanDaily(20261226, true);
    ASSERT_TRUE(DailyRun::Begin(20261226, DailyRun::SeedOf(20261226), 301));
    journal.Begin(301, false);
    ASSERT_TRUE(journal.Finish(25, false));
    // A revive continues the daily try; its last score is the day's.
    journal.Begin(301, true);
    ASSERT_TRUE(journal.Finish(60, false));

    journal.PlanDaily(20261226, false);
    journal.Begin(301, false);
    EXPECT_EQ(journal.PracticeDay(), 20261226);
    ASSERT_TRUE(journal.Finish(500, false));
    // The plan is used once: the next run is an ordinary one.
    journal.Begin(301, false);
    EXPECT_EQ(journal.PracticeDay(), 0);
    ASSERT_TRUE(journal.Finish(1, true));

    const auto runs = RunHistory::Load().runs;
    // Four Finish calls give three entries, because the revive continues the first run and its 60
    // replaces the 25.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].daily, 20261226);
    EXPECT_EQ(runs[0].score, 60);
    EXPECT_EQ(runs[1].daily, 0);
    EXPECT_EQ(runs[2].daily, 0);
    // Nothing here calls DailyRun::Finish, so the 60 reached the record through the journal.
    EXPECT_EQ(DailyRun::TodaysTry()->score, 60) << "practice never changes the day's score";
}

// Writes the day's record in a loop until killed.
[[noreturn]] void WriteForever() {
    // Should the parent die before it can kill this process, the alarm ends it after 20 seconds.
    alarm(20);
    for (std::int32_t score = 0;; ++score) {
        // Alternating the two writes lets the kill fall into either of them.
        DailyRun::Begin(20261226, 77, 301);
        DailyRun::Finish(20261226, score % 1000);
    }
}

TEST_F(DailyRunTest, KillingTheProcessWhileItWritesNeverLeavesADamagedRecord) {
    // A record exists before the first kill, so Load must find one even if the child wrote
    // nothing.
    ASSERT_TRUE(DailyRun::Begin(20261226, 77, 301));
    std::mt19937 delays(1226);
    std::uniform_int_distribution<int> micros(0, 20000);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from WriteForever, so it does not run the rest of the test.
        if (child == 0)
            WriteForever();
        std::this_thread::sleep_for(std::chrono::microseconds(micros(delays)));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up a half-finished write.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the child is gone before its file is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto record = DailyRun::Load();
        ASSERT_TRUE(record) << "after kill " << round;
        // The seed is the same in every write; the score depends on the moment of the kill and is
        // left unchecked.
        EXPECT_EQ(record->seed, 77u);
        EXPECT_FALSE(DailyRun::TakeDamageNotice());
    }
    EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
