#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "game/battle/RunResume.h"
#include "tests/game/resume/ResumeFixture.h"

namespace testing_resume {
namespace {

using namespace game;

// A run's start: a revive goes on with the seed of the run it continues.
std::string StartOf(const InterruptedRun& run) {
    return std::to_string(run.seed) + ":" + std::to_string(run.draws);
}

class ResumeSoakTest : public ResumeFixture {
  protected:
    // Plays runs until killed, telling `out` of each completed turn: the run's start, the inputs
    // the run file holds and the board, on one line.
    [[noreturn]] void PlayForever(std::uint32_t seed, int out) {
        alarm(30);
        std::mt19937 rng(seed);
        for (;;)
            PlayFrame(rng, [&](std::size_t inputs, const std::string& board) {
                const auto kept = RunFile::Load();
                std::string line =
                    (kept ? std::to_string(kept->seed) + ":" + std::to_string(kept->draws)
                          : std::string("-")) +
                    " " + std::to_string(inputs) + " ";
                for (char c : board)
                    line += c == '\n' ? '|' : c;
                line += "\n";
                (void)!write(out, line.data(), line.size());
            });
    }
};

TEST_F(ResumeSoakTest, AKillAtAnyMomentLosesNoCompletedTurn) {
    constexpr int kKills = 300;
    std::mt19937 delays(1391);
    std::uniform_int_distribution<int> millis(20, 200);
    int compared = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        StartRunOf(static_cast<std::uint32_t>(kill) * 7919u + 1u);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipes[0]);
            PlayForever(static_cast<std::uint32_t>(kill), pipes[1]);
        }
        close(pipes[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(millis(delays)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player process ended by itself";
        std::string told;
        char buffer[4096];
        for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<std::size_t>(n));
        close(pipes[0]);
        // The boards told for the run the file holds, and the last turn told.
        NewSession();
        const auto run = RunFile::Load();
        ASSERT_FALSE(RunFile::TakeDamageNotice());
        std::map<std::size_t, std::string> boards;
        std::string lastSeed;
        std::size_t lastInputs = 0;
        std::istringstream lines(told);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string seedText;
            std::size_t inputs = 0;
            words >> seedText >> inputs;
            std::string board;
            std::getline(words, board);
            lastSeed = seedText;
            lastInputs = inputs;
            if (run && seedText == StartOf(*run))
                boards.emplace(inputs, board.substr(1));
        }
        if (!run) {
            // Killed between a run's booking and the next run's first turn.
            continue;
        }
        if (lastSeed == StartOf(*run)) {
            ASSERT_GE(run->inputs.size(), lastInputs) << "a completed turn was lost";
        }
        const auto at = boards.find(run->inputs.size());
        if (at == boards.end()) {
            // The kill came between the file's write and the telling of it.
            continue;
        }
        Resume(*run);
        std::string board = Board();
        for (char& c : board)
            if (c == '\n')
                c = '|';
        ASSERT_EQ(board, at->second);
        ++compared;
        NewSession();
        RunFile::Remove();
    }
    // The rest came before a run's first turn, or after a turn whose completion a tap made
    // meanwhile followed at once with the next, so its board was never seen.
    EXPECT_GT(compared, kKills / 5);
}

}  // namespace
}  // namespace testing_resume
