/*
 * Checks what the history command prints and returns for an empty, a filled and a damaged run
 * history. Each test points the persistent data path at its own temporary folder before it touches
 * the history. Print empties both streams first, so an expectation sees the last call alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AppPaths.h"
#include "game/player/RunHistory.h"
#include "game/setup/HistoryCommand.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using namespace game;

class HistoryCommandTest : public ::testing::Test {
  protected:
    HistoryCommandTest() {
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        // The damage notice is static state. Taking it here and in the destructor keeps one test's
        // notice from showing up in another.
        RunHistory::TakeDamageNotice();
    }
    ~HistoryCommandTest() override {
        RunHistory::TakeDamageNotice();
        eng::AppPaths::Reset();
    }
    int Print(bool json) {
        out.str("");
        err.str("");
        return PrintHistory(json, 3, out, err);
    }
    testing_support::TempFolder data;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HistoryCommandTest, PrintsTheRunsNewestFirstOrSaysThereAreNone) {
    EXPECT_EQ(Print(false), 0);
    EXPECT_EQ(out.str(), "No runs recorded yet.\n");
    EXPECT_EQ(Print(true), 0);
    EXPECT_EQ(out.str(), "{\"runs\": []}\n");

    PlayedRun first;
    first.id = 1;
    first.stage = 301;
    first.score = 12;
    PlayedRun second = first;
    second.id = 2;
    second.stage = 302;
    ASSERT_TRUE(RunHistory::Book(first));
    ASSERT_TRUE(RunHistory::Book(second));
    EXPECT_EQ(Print(false), 0);
    EXPECT_LT(out.str().find("stage 302"), out.str().find("stage 301")) << out.str();
    EXPECT_TRUE(err.str().empty());
}

TEST_F(HistoryCommandTest, ADamagedHistoryIsToldAndKeptAsideWithStatusOne) {
    const std::string path = RunHistory::Path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The first Print reports this file and moves it to a ".damaged-" name. The path is then free,
    // so the second Print finds no history and returns 0.
    std::ofstream(path) << "not a history\n";
    EXPECT_EQ(Print(false), 1);
    EXPECT_EQ(out.str(), "No runs recorded yet.\n");
    EXPECT_NE(err.str().find("line 1: this is not a run history file"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("kept as " + path + ".damaged-"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Print(false), 0) << "once kept aside, the history reads as empty";
}

}  // namespace
