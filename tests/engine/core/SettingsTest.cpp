#include "engine/core/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    return text;
}

void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsStore, ValuesSurviveReopeningIncludingAwkwardText) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    {
        Settings s(file);
        s.SetInt("Language", 3);
        s.SetString("Music", "0");
        s.SetString("key with spaces\tand\\slashes", "line one\nline two  \\n ");
        s.SetInt("Negative", -2147483647 - 1);
        s.SetString("Empty", "");
        s.SetInt("Gone", 1);
        s.DeleteKey("Gone");
    }
    Settings again(file);
    EXPECT_EQ(again.GetInt("Language"), 3);
    EXPECT_EQ(again.GetString("Music"), "0");
    EXPECT_EQ(again.GetString("key with spaces\tand\\slashes"), "line one\nline two  \\n ");
    EXPECT_EQ(again.GetInt("Negative"), -2147483647 - 1);
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.GetString("Empty", "fallback"), "");
    EXPECT_FALSE(again.HasKey("Gone"));
    // The other kind reads as missing.
    EXPECT_EQ(again.GetInt("Music", 9), 9);
    EXPECT_EQ(again.GetString("Language", "none"), "none");
    EXPECT_FALSE(again.Dirty());
}

TEST(SettingsStore, WritesReplaceTheFileAndLeaveNoTemporaries) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    Settings s(file);
    s.SetInt("Sound", 1);
    s.SetInt("Sound", 0);
    EXPECT_THAT(FolderEntries(dir.Path()), ElementsAre("settings.txt"));
    EXPECT_EQ(Read(file), "# tencards settings\ni Sound 0\n");
}

TEST(SettingsStore, FailedWriteKeepsTheChangeInMemoryAndLeavesNoTemporaries) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    Settings s(file);
    // A non-empty folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directories(file + "/occupied");
    s.SetInt("Language", 2);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.GetInt("Language"), 2);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Settings not saved: cannot rename"));
    EXPECT_THAT(FolderEntries(dir.Path()), ElementsAre("settings.txt"));

    std::filesystem::remove_all(file);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(Settings(file).GetInt("Language"), 2);
}

TEST(SettingsStore, DamagedFileKeepsGoodEntriesWarnsPerLineAndIsCopiedAside) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    const std::string damaged =
        "# tencards settings\n"
        "i Language 2\n"
        "i Music loud\n"
        "garbage\n"
        "s Name Ann Lee\n"
        "s Bad \\q\n"
        "i Big 99999999999\n";
    WriteRaw(file, damaged);

    Settings s(file);
    EXPECT_EQ(s.GetInt("Language"), 2);
    EXPECT_EQ(s.GetString("Name"), "Ann Lee");
    EXPECT_FALSE(s.HasKey("Music"));
    EXPECT_FALSE(s.HasKey("Bad"));
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        (std::vector<std::string>{
            "Settings file " + file + " line 3: bad integer; entry skipped",
            "Settings file " + file + " line 4: not an entry; entry skipped",
            "Settings file " + file + " line 6: bad escape in value; entry skipped",
            "Settings file " + file + " line 7: bad integer; entry skipped",
            "Settings file " + file + " is damaged; a copy was kept as " + file + ".damaged"}));
    EXPECT_EQ(Read(file + ".damaged"), damaged);

    s.SetInt("Sound", 1);
    EXPECT_EQ(Read(file), "# tencards settings\ni Language 2\ns Name Ann Lee\ni Sound 1\n");
    EXPECT_EQ(Read(file + ".damaged"), damaged);
}

TEST(SettingsStore, DamagedFileThatCannotBeCopiedAsideIsNeverOverwritten) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    WriteRaw(file, "i Language 2\nnonsense\n");
    std::filesystem::create_directory(file + ".damaged");

    Settings s(file);
    EXPECT_EQ(s.GetInt("Language"), 2);
    s.SetInt("Language", 5);
    EXPECT_EQ(s.GetInt("Language"), 5);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Read(file), "i Language 2\nnonsense\n");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "is damaged and cannot be copied to"));
}

TEST(SettingsStore, ManyDamagedLinesAreSummarised) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += "\x01\x02 binary\n";
    WriteRaw(file, text);
    Settings s(file);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 12u);
    EXPECT_EQ(warnings[10], "Settings file " + file + ": 15 more damaged lines skipped");
}

TEST(SettingsStore, MissingFileIsAnEmptyStoreAndFolderIsMadeOnWrite) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("deeper/settings.txt");
    Settings s(file);
    EXPECT_FALSE(s.HasKey("Language"));
    EXPECT_EQ(s.GetInt("Language", 1), 1);
    s.SetString("Music", "1");
    EXPECT_EQ(Read(file), "# tencards settings\ns Music 1\n");
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(SettingsStore, EmptyKeyIsRefused) {
    LogCapture log;
    test::TempDir dir;
    Settings s(dir.File("settings.txt"));
    s.SetInt("", 1);
    s.SetString("", "x");
    EXPECT_FALSE(s.HasKey(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings: an empty key cannot be stored"));
}

}  // namespace
}  // namespace eng
