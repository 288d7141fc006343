/*
 * Checks that an interrupted run comes back from its file unchanged, that damaged text is refused
 * and moved aside, and that killing a writer still leaves a loadable run. One sample run feeds all
 * three tests, and the damage cases edit its encoded text, so changing a sample value means
 * changing the matching search strings. The kill test forks a child that rewrites the file while
 * the parent loads it after each kill.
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

#include "game/player/RunFile.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;
using namespace testing_player;

InterruptedRun SampleRun() {
    InterruptedRun run;
    run.stage = 302;
    // The largest unsigned 32-bit value; draws goes beyond 32 bits, so narrowing either field to a
    // smaller or signed type would show up in the round trip.
    run.seed = 4294967295u;
    run.draws = 12345678901ull;
    run.cardsDealt = 31;
    run.cardSkillCount = 2;
    run.priorHeroSkill = 6;
    run.plannedDay = 20261226;
    run.plannedScored = true;
    run.save = {0x00, 0x01, 0xfe, 0xff, 0x7f};
    run.inputs = {
        {RunInput::Kind::Tap, 3, 505, 1, true, 2159999},
        {RunInput::Kind::Spare, 1, 0, 4, false, 120000},
        {RunInput::Kind::CardSkill, 517, 0, 7, true, 0},
        {RunInput::Kind::Sell, 0, 0, 2, true, 30000000},
        {RunInput::Kind::Blast, 8, 0, 0, false, 1},
    };
    run.turnGold = 41;
    run.turns = 5;
    return run;
}

std::vector<std::string> DamagedCopies() {
    std::vector<std::string> names;
    for (const std::string& name : SaveFolderFiles())
        if (name.starts_with(std::string(RunFile::kFileName) + ".damaged-"))
            names.push_back(name);
    return names;
}

class RunFileTest : public PlayerFixture {
  protected:
    void WriteText(const std::string& text) {
        fs::create_directories(fs::path(RunFile::Path()).parent_path());
        std::ofstream(RunFile::Path(), std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(RunFileTest, WhatIsWrittenIsReadBackWhole) {
    InterruptedRun revive = SampleRun();
    revive.revive = true;
    revive.gold = 75;
    // The repeated 520 must survive, so held skills are a list and not a set.
    revive.heldSkills = {516, 520, 520};
    // Line breaks, spaces and equals signs are what could be mistaken for the file's own
    // structure.
    revive.history = "tencards-history 1\nsome line with = and spaces\n";
    InterruptedRun bare;
    bare.stage = 301;
    bare.save = {1};
    for (const InterruptedRun& run : {SampleRun(), revive, bare}) {
        ASSERT_TRUE(RunFile::Write(run));
        const auto loaded = RunFile::Load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, run) << RunFile::Encode(run);
    }
    RunFile::Remove();
    EXPECT_FALSE(RunFile::Load());
    EXPECT_FALSE(RunFile::TakeDamageNotice()) << "a missing file is no damage";
}

TEST_F(RunFileTest, ADamagedFileIsKeptAsideToldAndNeverTakenForARun) {
    const std::string good = RunFile::Encode(SampleRun());
    // Edits a fresh copy of the good text each time. If the text sought is absent, the expectation
    // names it before replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "line 1"},
        {"cut short", good.substr(0, good.size() / 2), "line"},
        {"no end", replaced("end\n", ""), "not 5 inputs and an end"},
        {"a newer version", replaced("tencards-run 1", "tencards-run 2"), "version 2"},
        {"a field missing", replaced("draws=12345678901\n", ""), "the field draws"},
        {"a stage of 0", replaced("stage=302", "stage=0"), "the field stage"},
        {"odd hex", replaced("save=0001feff7f", "save=0001feff7"), "the field save"},
        {"no save", replaced("save=0001feff7f", "save=-"), "the field save"},
        {"a kind of input unknown", replaced("i 4 8", "i 9 8"), "line 19 is not an input"},
        {"more inputs said than held", replaced("inputs=5", "inputs=6"), "not 6 inputs"},
        {"negative time", replaced(" 2159999", " -5"), "is not an input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(c.text);
        InterruptedRun out;
        std::string problem;
        EXPECT_FALSE(RunFile::Decode(c.text, out, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // Decode above judged the text alone; Load goes through the file, moves it aside and
        // leaves the notice taken next.
        EXPECT_FALSE(RunFile::Load());
        const auto keptAs = RunFile::TakeDamageNotice();
        ASSERT_TRUE(keptAs);
        EXPECT_TRUE(fs::exists(*keptAs));
        EXPECT_FALSE(fs::exists(RunFile::Path())) << "the next start offers nothing";
        EXPECT_FALSE(RunFile::TakeDamageNotice()) << "told once";
    }
    // The cases share one folder, so 11 damaged files must give 11 copies with different names.
    EXPECT_EQ(DamagedCopies().size(), std::size(cases)) << "no damaged copy is written over";
}

// Writes growing runs in a loop until killed.
[[noreturn]] void WriteForever() {
    // Ends the child after 20 seconds if the parent stops before killing it.
    alarm(20);
    InterruptedRun run = SampleRun();
    for (;;) {
        run.inputs.push_back(RunInput{});
        // Turns always equals the number of inputs in a written run, which lets the parent spot a
        // mix of two writes.
        run.turns = static_cast<std::int32_t>(run.inputs.size());
        RunFile::Write(run);
    }
}

TEST_F(RunFileTest, KillingTheProcessWhileItWritesLeavesTheLastWholeRun) {
    ASSERT_TRUE(RunFile::Write(SampleRun()));
    std::mt19937 delays(1390);
    std::uniform_int_distribution<int> micros(0, 20000);
    std::int32_t lastTurns = 0;
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from the call, so it cannot go on into the parent's checks.
        if (child == 0)
            WriteForever();
        std::this_thread::sleep_for(std::chrono::microseconds(micros(delays)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure that the writer is gone before the file is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto run = RunFile::Load();
        ASSERT_TRUE(run) << "after kill " << round;
        EXPECT_EQ(static_cast<std::size_t>(run->turns), run->inputs.size());
        EXPECT_FALSE(RunFile::TakeDamageNotice());
        lastTurns = run->turns;
    }
    // The run written at the start has 5 turns and a child's first write has 6, so more than 5
    // proves that some child replaced the file.
    EXPECT_GT(lastTurns, 5);
    EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
