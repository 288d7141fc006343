/*
 * Checks which leftovers the clean-up of old bot folders deletes and which it spares. Each test
 * builds its own parent folder, fills it with entries of chosen names and ages, and compares the
 * returned count and the disk afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/bot/Autoplay.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

class StaleThrowawayFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; a leftover from an
        // earlier process with the same id is cleared first.
        parent = fs::temp_directory_path() / ("tc-stale-test-" + std::to_string(::getpid()));
        fs::remove_all(parent);
        fs::create_directories(parent);
    }
    void TearDown() override { fs::remove_all(parent); }

    fs::path Folder(const std::string& name, hours age) {
        const fs::path path = parent / name;
        // The contents come before the time stamp, because creating an entry inside a folder
        // renews that folder's write time. They also mean that deletion has to be recursive.
        fs::create_directories(path / "save");
        std::ofstream(path / "save" / "data.json") << "{}";
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    }

    fs::path parent;
};

TEST_F(StaleThrowawayFolders, OnlyOldFoldersOfTheBotGo) {
    const fs::path old = Folder("tencards-bot-Ab12Cd", hours(30));
    const fs::path fresh = Folder("tencards-bot-Ef34Gh", hours(2));
    const fs::path someoneElses = Folder("tencards-save", hours(30));
    std::ofstream(parent / "tencards-bot-file") << "not a folder";
    // As old as the folder that goes, so only its not being a folder can save it.
    fs::last_write_time(parent / "tencards-bot-file", fs::file_time_type::clock::now() - hours(30));
    // A link to a folder elsewhere is not followed into.
    const fs::path target = Folder("kept-target", hours(30));
    fs::create_directory_symlink(target, parent / "tencards-bot-link");

    // Of the five entries matching in name or age, only the first is a real bot folder past 24
    // hours, hence 1.
    EXPECT_EQ(game::RemoveStaleThrowawayFolders(parent, hours(24)), 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(someoneElses));
    EXPECT_TRUE(fs::exists(parent / "tencards-bot-file"));
    EXPECT_TRUE(fs::exists(target / "save" / "data.json"));
}

TEST_F(StaleThrowawayFolders, AMissingParentRemovesNothing) {
    EXPECT_EQ(game::RemoveStaleThrowawayFolders(parent / "none", hours(24)), 0);
}

}  // namespace
