/*
 * Runs the table compiler as a separate process through the shell and checks its exit code, its
 * error text and the files it writes. Each test puts its sources under a temporary root, and the
 * tool is told to write to an "out" folder there. The tests never create that folder themselves,
 * so its presence shows whether the tool wrote anything. Exit code 0 means tables were written, 1
 * broken sources and 2 wrong arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tables/ThriftSerialize.h"
#include "tests/tools/tablec/ContentFixture.h"

namespace {

namespace fs = std::filesystem;

// Writes the fixture as the two source folders under a fresh temporary folder.
class TableCompilerCommand : public ::testing::Test {
  protected:
    // Process id and test name keep tests that run in parallel apart. Ids can be reused, so a
    // leftover folder of the same name is removed first.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tablec-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "tables");
        fs::create_directories(root_ / "texts");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const tablec_test::ContentFixture& fixture) {
        for (const auto& [name, text] : fixture.tables) {
            std::ofstream(root_ / "tables" / name) << text;
        }
        for (const auto& [name, text] : fixture.texts) {
            std::ofstream(root_ / "texts" / name) << text;
        }
    }

    // Runs the tool and gives its exit code; its error output goes to `errors_`.
    int Run() {
        // The error output is caught in a file beside the sources, outside "out", so it cannot be
        // mistaken for a result.
        const fs::path log = root_ / "stderr.txt";
        const std::string command = std::string(TC_TABLEC_PATH) + " --tables " +
                                    (root_ / "tables").string() + " --texts " +
                                    (root_ / "texts").string() + " --out " +
                                    (root_ / "out").string() + " 2> " + log.string();
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        errors_ = text.str();
        // The value from system is a wait status, not the exit code: on Linux, exit code 1 arrives
        // as 256. Without a normal exit the result is -1, which matches no code expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
    std::string errors_;
};

TEST_F(TableCompilerCommand, WritesTheThreeBlobsFromValidSources) {
    Write(tablec_test::ContentFixture());
    ASSERT_EQ(Run(), 0) << errors_;
    for (const char* name :
         {"HeroConfig_txtpkg.bytes", "SceneConfig_txtpkg.bytes", "LanguageConfig_txtpkg.bytes"}) {
        EXPECT_TRUE(fs::exists(root_ / "out" / name)) << name;
    }
    std::ifstream in(root_ / "out" / "SceneConfig_txtpkg.bytes", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Decoding with the game's own reader shows that the file is usable and not merely present.
    game::SceneConfigTable scene;
    game::ThriftSerialize::DeSerialize(scene, bytes);
    ASSERT_EQ(scene.Data.size(), 1u);
    EXPECT_EQ(scene.Data[0].monster_ids, std::vector<std::int32_t>{600});
}

TEST_F(TableCompilerCommand, FailsOnBrokenSourcesAndWritesNothing) {
    tablec_test::ContentFixture fixture;
    fixture.tables["monsters.txt"].insert(0, "[650]\nskill_type = big\n");
    Write(fixture);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(errors_.find("monsters.txt:2: row 650: skill_type: \"big\" is not a whole number"),
              std::string::npos)
        << errors_;
    EXPECT_NE(errors_.find("1 error; no tables written"), std::string::npos) << errors_;
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

// The command is built by hand because Run passes every argument, while here --texts and --out
// have to be absent.
TEST_F(TableCompilerCommand, FailsWithUsageOnMissingArguments) {
    const std::string command = std::string(TC_TABLEC_PATH) + " --tables x 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
