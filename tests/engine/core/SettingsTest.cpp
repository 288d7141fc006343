/*
 * Tests the settings store against real files in a fresh folder. Each change is written to the
 * file at once, and a second Settings on the same path shows what a later start would read. Much
 * of it concerns trouble: a failed write, damaged lines, an oversized file, leftover temporaries
 * and a full disk. In those cases the tests look at three places together: the values in memory,
 * the names in the folder and the captured log.
 */
#include "engine/core/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "tests/engine/core/SmallDisk.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A failed read marks the test as failed but does not stop it, since ASSERT cannot be used in a
// function that returns a value.
std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    return text;
}

// Replaces the whole file. The stream is a temporary, so it is closed by the end of the statement
// and a Settings opened next sees all the bytes.
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order, so sorting is what makes exact comparisons
    // possible.
    std::sort(names.begin(), names.end());
    return names;
}

// Names of the damaged copies of settings.txt in `folder`.
std::vector<std::string> DamagedCopies(const std::string& folder) {
    std::vector<std::string> copies;
    for (const std::string& name : FolderEntries(folder)) {
        if (name.starts_with("settings.txt.damaged-"))
            copies.push_back(name);
    }
    return copies;
}

TEST(SettingsStore, ValuesSurviveReopeningIncludingAwkwardText) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    {
        Settings s(file);
        s.SetInt("Language", 3);
        s.SetString("Music", "0");
        // The file has one entry per line with a space after the key, so spaces, tabs and line
        // breaks in the text must be escaped. The value also ends in a backslash, an n and a
        // space, which must not come back as a line break or lose the space.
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
    // A stored empty string differs from a missing key: it is found, and the fallback is not used.
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.GetString("Empty", "fallback"), "");
    EXPECT_FALSE(again.HasKey("Gone"));
    // The other kind reads as missing.
    EXPECT_EQ(again.GetInt("Music", 9), 9);
    EXPECT_EQ(again.GetString("Language", "none"), "none");
    // Loading alone leaves nothing to save.
    EXPECT_FALSE(again.Dirty());
}

TEST(SettingsStore, WritesReplaceTheFileAndLeaveNoTemporaries) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    Settings s(file);
    s.SetInt("Sound", 1);
    s.SetInt("Sound", 0);
    EXPECT_THAT(FolderEntries(dir.Path()), ElementsAre("settings.txt"));
    // Neither Save nor the destructor has run yet, so the setters wrote this themselves. An entry
    // is a kind letter, the key and the value, and setting a key again replaces its line.
    EXPECT_EQ(Read(file), "# tencards settings\ni Sound 0\n");
}

TEST(SettingsStore, FailedWriteKeepsTheChangeInMemoryAndLeavesNoTemporaries) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    Settings s(file);
    // A non-empty folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directories(file + "/occupied");
    // The setter's own write fails here; the new value stays readable and the store stays dirty so
    // that a later Save can try again.
    s.SetInt("Language", 2);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.GetInt("Language"), 2);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Settings not saved: cannot rename"));
    EXPECT_THAT(FolderEntries(dir.Path()), ElementsAre("settings.txt"));

    // With the obstacle gone, the same store saves the value it had kept, and a new store reads it
    // from disk.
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
    const std::vector<std::string> copies = DamagedCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    const std::string aside = dir.File(copies[0]);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Settings file " + file + " line 3: bad integer; entry skipped",
                  "Settings file " + file + " line 4: not an entry; entry skipped",
                  "Settings file " + file + " line 6: bad escape in value; entry skipped",
                  "Settings file " + file + " line 7: bad integer; entry skipped",
                  "Settings file " + file + " is damaged; a copy was kept as " + aside}));
    EXPECT_EQ(Read(aside), damaged);

    // This write drops the broken lines from the settings file, so from here on the copy is the
    // only place that still has them.
    s.SetInt("Sound", 1);
    EXPECT_EQ(Read(file), "# tencards settings\ni Language 2\ns Name Ann Lee\ni Sound 1\n");
    EXPECT_EQ(Read(aside), damaged);
}

TEST(SettingsStore, EachDamageKeepsItsOwnCopy) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    WriteRaw(file, "first damage\n");
    // Opening makes the copy and the write then replaces the damaged file, so the second round
    // starts with new damage and must not reuse the first copy's name.
    Settings{file}.SetInt("Sound", 1);
    WriteRaw(file, "second damage\n");
    Settings{file}.SetInt("Sound", 1);

    const std::vector<std::string> copies = DamagedCopies(dir.Path());
    ASSERT_EQ(copies.size(), 2u);
    // Compared by content in sorted order, because the test does not rely on which copy's name
    // sorts first.
    std::vector<std::string> kept = {Read(dir.File(copies[0])), Read(dir.File(copies[1]))};
    std::sort(kept.begin(), kept.end());
    EXPECT_THAT(kept, ElementsAre("first damage\n", "second damage\n"));
}

TEST(SettingsStore, DamagedFileThatCannotBeCopiedAsideIsNeverOverwritten) {
    test::SmallDisk disk;
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small disk needs root";
    LogCapture log;
    const std::string file = disk.File("settings.txt");
    WriteRaw(file, "i Language 2\nnonsense\n");
    // Filled only after the settings file is written, so the file is whole but no room is left for
    // a copy of it.
    disk.Fill();

    Settings s(file);
    EXPECT_EQ(s.GetInt("Language"), 2);
    s.SetInt("Language", 5);
    EXPECT_EQ(s.GetInt("Language"), 5);
    // Saving would lose the "nonsense" line with no copy kept, so it is refused; the new value 5
    // lives in memory only.
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Read(file), "i Language 2\nnonsense\n");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "is damaged and cannot be copied to"));
}

TEST(SettingsStore, AnOversizedFileIsMovedAsideUnread) {
    LogCapture log;
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    // Valid entries throughout: only the size can tell that this is no settings file.
    std::string huge;
    // Each key carries the length of the text so far, which makes the keys distinct and the first
    // one Key0. The loop stops with the first entry that passes the limit.
    while (huge.size() <= Settings::kMaxFileBytes)
        huge += "i Key" + std::to_string(huge.size()) + " 1\n";
    WriteRaw(file, huge);

    Settings s(file);
    EXPECT_FALSE(s.HasKey("Key0"));
    const std::vector<std::string> copies = DamagedCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(dir.File(copies[0])), huge);
    // The file is moved, not copied, so nothing is left under its name until the next write
    // creates it anew.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "was not read; it was kept as"));
    s.SetInt("Language", 3);
    EXPECT_EQ(Read(file), "# tencards settings\ni Language 3\n");
}

TEST(SettingsStore, OpeningRemovesTemporaryFilesOfInterruptedWrites) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    WriteRaw(file, "i Sound 1\n");
    // The first two names go: the file's own name, with or without a leading dot, and a suffix of
    // six characters. "short" has only five, and the last name belongs to another file, so both
    // stay.
    for (const char* name : {"settings.txt.tmp-Ab12Cd", ".settings.txt.tmp-Zz99Yy",
                             "settings.txt.tmp-short", "other.txt.tmp-Ab12Cd"})
        WriteRaw(dir.File(name), "x");

    Settings s(file);
    EXPECT_EQ(s.GetInt("Sound"), 1);
    EXPECT_THAT(FolderEntries(dir.Path()),
                ElementsAre("other.txt.tmp-Ab12Cd", "settings.txt", "settings.txt.tmp-short"));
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
    // Ten lines are reported singly, then one warning sums up the other 15, and the last tells of
    // the copy: 10 + 1 + 1 = 12.
    ASSERT_EQ(warnings.size(), 12u);
    EXPECT_EQ(warnings[10], "Settings file " + file + ": 15 more damaged lines skipped");
}

TEST(SettingsStore, MissingFileIsAnEmptyStoreAndFolderIsMadeOnWrite) {
    LogCapture log;
    test::TempDir dir;
    // The folder "deeper" does not exist yet. Opening treats that as an empty store without
    // logging anything, and the first write creates the folder.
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
    // Each setter refuses the empty key and logs its own error, hence the count of 2.
    s.SetInt("", 1);
    s.SetString("", "x");
    EXPECT_FALSE(s.HasKey(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings: an empty key cannot be stored"));
}

}  // namespace
}  // namespace eng
