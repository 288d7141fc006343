/*
 * Checks the handling of files in the data folder: atomic writes and their leftovers, rotation of
 * files that grow too large, and the lock that keeps a folder to one holder. The tests work on
 * real files in a temporary folder, and on a small mounted disk where the disk itself must fail.
 * WriteRaw prepares files without the code under test, while Read and FilesUnder show what is left
 * afterwards. The disk tests are skipped when that disk cannot be mounted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/FileRotation.h"
#include "engine/core/Log.h"
#include "tests/engine/core/SmallDisk.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

void WriteRaw(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be examined at once.
    std::ofstream(path, std::ios::binary) << text;
}

// A failed read is not reported here; it shows only through the text the caller compares.
std::string Read(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// Every file under `folder`, as paths relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file())
            names.push_back(fs::relative(e.path(), folder).string());
    }
    // Directory iteration has no fixed order, so the names are sorted to let tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, TemporaryFilesBeginWithTheNameTheyReplace) {
    test::TempDir dir;
    const std::string target = dir.File("battledata");
    // A folder in the way makes the final rename fail, so the temporary file's name shows in
    // the error.
    fs::create_directories(target + "/occupied");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "x", &error));
    EXPECT_THAT(error, HasSubstr(dir.File("battledata.tmp-")));
    EXPECT_THAT(FilesUnder(dir.Path()), ::testing::IsEmpty()) << "none left";
}

TEST(AtomicWrite, StaleTemporaryFilesOfAnyWriteAreRemovedFromTheWholeFolder) {
    test::TempDir dir;
    // A leftover is a name, then ".tmp-", then exactly six characters. "short" has five, "Ab12Cd7"
    // has seven and "notes.tmp-" has none, so those stay, as does ".tmp-Ab12Cd", which has no name
    // in front.
    for (const char* name :
         {"battledata.tmp-Ab12Cd", ".battledata.tmp-Ab12Cd", "settings.txt.tmp-Q9w8E7",
          "ResTxt/HeroConfig_txtpkg.bytes.tmp-a1B2c3", "battledata", "battledata.tmp-short",
          "battledata.tmp-Ab12Cd7", "notes.tmp-", ".tmp-Ab12Cd", "battledata.damaged-1"})
        WriteRaw(dir.File(name), "x");

    // With 0 as the second argument the search stays out of subfolders, so the file in ResTxt is
    // left for the next call, which goes down and finds that one.
    EXPECT_EQ(RemoveStaleTemporaryFilesIn(dir.Path(), 0), 3) << "the top only";
    EXPECT_TRUE(fs::exists(dir.File("ResTxt/HeroConfig_txtpkg.bytes.tmp-a1B2c3")));
    EXPECT_EQ(RemoveStaleTemporaryFilesIn(dir.Path()), 1);
    EXPECT_THAT(FilesUnder(dir.Path()),
                ElementsAre(".tmp-Ab12Cd", "battledata", "battledata.damaged-1",
                            "battledata.tmp-Ab12Cd7", "battledata.tmp-short", "notes.tmp-"));
}

TEST(AtomicWrite, DamagedCopyNamesAreStampedAndNeverReused) {
    test::TempDir dir;
    const std::string path = dir.File("settings.txt");
    const std::string first = FreeDamagedCopyName(path);
    EXPECT_THAT(first, StartsWith(path + ".damaged-20"));
    EXPECT_THAT(first, testing::EndsWith("Z"));
    // Creating the file takes the name, so the next call must give another even when it comes
    // right after the first.
    WriteRaw(first, "one");
    const std::string second = FreeDamagedCopyName(path);
    EXPECT_NE(second, first);
    EXPECT_THAT(second, StartsWith(path + ".damaged-"));
}

TEST(AtomicWrite, FailuresAreClassifiedForThePlayer) {
    struct Case {
        int error;
        WriteProblem problem;
    };
    // A used-up quota counts as a full disk, and a read-only file system as missing permission;
    // EIO checks the fallback for other errors.
    for (const Case& c :
         {Case{ENOSPC, WriteProblem::DiskFull}, Case{EDQUOT, WriteProblem::DiskFull},
          Case{EACCES, WriteProblem::NoPermission}, Case{EROFS, WriteProblem::NoPermission},
          Case{EIO, WriteProblem::Other}})
        EXPECT_EQ(ClassifyWriteError(c.error), c.problem) << c.error;
}

TEST(AtomicWrite, AFullOrReadOnlyDiskGivesItsErrorAndKeepsTheOldFile) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        test::SmallDisk disk;
        // The skip returns from the whole test, not just from this pass of the loop.
        if (!disk.Available())
            GTEST_SKIP() << "mounting a small disk needs root";
        const std::string path = disk.File("battledata");
        // The old file must land before the disk is filled or made read-only, since its survival
        // is what is checked below.
        ASSERT_TRUE(WriteFileAtomically(path, "old"));
        if (readOnly)
            ASSERT_TRUE(disk.MakeReadOnly());
        else
            disk.Fill();
        std::string error;
        int errorNumber = 0;
        EXPECT_FALSE(WriteFileAtomically(path, std::string(8192, 'n'), &error, &errorNumber));
        EXPECT_EQ(ClassifyWriteError(errorNumber),
                  readOnly ? WriteProblem::NoPermission : WriteProblem::DiskFull)
            << error;
        EXPECT_EQ(Read(path), "old");
        // Zero means that no temporary file was found for this path after the failure.
        EXPECT_EQ(RemoveStaleTemporaryFiles(path), 0) << "the failed write cleaned up";
    }
}

// The limit is inclusive: with a limit of 10, nine bytes stay and ten are moved to ".1". A later
// rotation replaces that copy.
TEST(FileRotation, AFileAtTheLimitBecomesTheOneOldCopy) {
    test::TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    EXPECT_FALSE(RotateFileIfLarger(path, 10)) << "missing";
    WriteRaw(path, "123456789");
    EXPECT_FALSE(RotateFileIfLarger(path, 10));
    WriteRaw(path, "1234567890");
    EXPECT_TRUE(RotateFileIfLarger(path, 10));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Read(path + ".1"), "1234567890");
    WriteRaw(path, "abcdefghijk");
    EXPECT_TRUE(RotateFileIfLarger(path, 10));
    EXPECT_EQ(Read(path + ".1"), "abcdefghijk") << "older copies are not kept";
}

TEST(FileRotation, TheLogFileRotatesWhenOpenedAndWhileWriting) {
    test::TempDir dir;
    const std::string path = dir.File("tencards.log");
    // The file is already exactly at the limit, so opening it must rotate it before the first
    // message is written.
    WriteRaw(path, std::string(kRotateFileBytes, 'o'));
    LogCapture quiet;
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Message("after opening");
    EXPECT_EQ(fs::file_size(path + ".1"), kRotateFileBytes);
    // The log is still open here, so the message must have reached the file without waiting for
    // CloseFile.
    EXPECT_EQ(Read(path), "[message] after opening\n");

    const std::string line(1000, 'l');
    // The count leaves out the prefix and line break that each message adds, so the file passes
    // the limit before the loop ends and one rotation is certain.
    for (std::uintmax_t written = 0; written <= kRotateFileBytes; written += line.size())
        Log::Message(line);
    Log::Message("latest");
    Log::CloseFile();
    // Rotation happens between whole lines, so the old copy may exceed the limit by at most about
    // one line. The 16 spare bytes cover the 11 of "[message] " and the line break.
    EXPECT_LE(fs::file_size(path + ".1"), kRotateFileBytes + line.size() + 16);
    // The first message is still at the start of the old copy, which shows that the loop caused
    // just one rotation; a second would have replaced it.
    EXPECT_THAT(Read(path + ".1"), StartsWith("[message] after opening\n"));
    EXPECT_THAT(Read(path), testing::EndsWith("[message] latest\n"));
    EXPECT_LT(fs::file_size(path), kRotateFileBytes);
}

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    auto first = DataFolderLock::Acquire(dir.Path());
    ASSERT_TRUE(first.lock) << first.detail;
    EXPECT_TRUE(fs::exists(dir.File(DataFolderLock::kFileName)));

    // Both attempts come from one process, so the lock must also hold between two holders in the
    // same process.
    auto second = DataFolderLock::Acquire(dir.Path());
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.problem, DataFolderLock::Problem::InUse);
    EXPECT_THAT(second.detail, HasSubstr("another running copy"));

    // Letting go is destroying the lock object; the folder can then be taken again while the first
    // result still exists.
    first.lock.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(dir.Path()).lock);
}

TEST(DataFolderLockTest, FoldersThatCannotHoldTheDataAreRefused) {
    test::TempDir dir;
    WriteRaw(dir.File("plain-file"), "x");
    auto onFile = DataFolderLock::Acquire(dir.File("plain-file"));
    EXPECT_FALSE(onFile.lock);
    EXPECT_EQ(onFile.problem, DataFolderLock::Problem::NotAFolder);

    // A parent that is a plain file cannot contain a folder, so creation fails, whereas above the
    // path existed but was of the wrong kind.
    auto under = DataFolderLock::Acquire(dir.File("plain-file/data"));
    EXPECT_FALSE(under.lock);
    EXPECT_EQ(under.problem, DataFolderLock::Problem::CannotCreate);

    auto made = DataFolderLock::Acquire(dir.File("new/data"));
    EXPECT_TRUE(made.lock) << "a missing folder is made";
}

TEST(DataFolderLockTest, AReadOnlyFolderIsRefused) {
    test::SmallDisk disk;
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small disk needs root";
    // The folder exists and can be read, so the refusal has to come from trying to write in it.
    ASSERT_TRUE(disk.MakeReadOnly());
    auto attempt = DataFolderLock::Acquire(disk.Path());
    EXPECT_FALSE(attempt.lock);
    EXPECT_EQ(attempt.problem, DataFolderLock::Problem::NotWritable);
    EXPECT_THAT(attempt.detail, HasSubstr("Read-only file system"));
}

}  // namespace
}  // namespace eng
