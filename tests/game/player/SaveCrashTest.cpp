#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "game/player/GameData.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using game::ESaveLoadResult;
using game::GameData;
using namespace testing_player;

// Saves in a loop until killed; the saves alternate in size so a half-written or
// half-cut file would not pass for a whole one. Tells `ready` once the first save is done.
[[noreturn]] void SaveForever(int ready) {
    // Never outlive a test process that died before it could kill us.
    alarm(20);
    GameData& player = GameData::Instance();
    for (std::int32_t round = 0;; ++round) {
        player.AddGold(1);
        player.SelectSkillList = (round % 2 == 0) ? std::vector<std::int32_t>{100, 101, 102}
                                                  : std::vector<std::int32_t>{101};
        player.GetStageData(301)->Score = round;
        player.Save();
        if (round == 0) {
            const char done = 1;
            (void)!write(ready, &done, 1);
        }
    }
}

class SaveCrashTest : public PlayerFixture {};

TEST_F(SaveCrashTest, KillingTheProcessDuringSavesNeverLeavesAnUnreadableSave) {
    Player().Init();
    Player().SetSkill(101, 1);
    Player().SetSkill(102, 1);
    ASSERT_TRUE(Player().Save());

    std::mt19937 delays(20240601);
    std::uniform_int_distribution<int> micros(0, 15000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0;
    int changed = 0;
    for (; kills < 50 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(ready[1]);
        close(ready[1]);
        // The kill lands at a random moment of the saves that follow the first one, however
        // slowly the child starts on a busy machine.
        char done = 0;
        ASSERT_EQ(read(ready[0], &done, 1), 1) << "the saving process never saved";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(micros(delays)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended on its own";

        const Bytes before = Player().ToBytes();
        GameData::ResetInstance();
        eng::LogCapture log;
        ASSERT_EQ(Player().Load(), ESaveLoadResult::Loaded) << "after kill " << kills;
        EXPECT_EQ(ReadFile(SavePath()), Player().ToBytes()) << "after kill " << kills;
        changed += Player().ToBytes() != before ? 1 : 0;
    }
    // Every child saved at least once before it was killed.
    EXPECT_EQ(changed, kills);
    EXPECT_EQ(kills, 50) << "the time bound cut the run short";
}

}  // namespace
