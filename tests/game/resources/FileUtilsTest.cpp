/*
 * Checks file reading, saving, deleting and folder creation against real files in temporary
 * folders. Besides the results, the tests check how failures are reported: a missing path is
 * logged as a warning, while a file that exists but cannot be read, or a folder that cannot be
 * made, is logged as an error. Each LogCapture is opened just before the calls it judges, so
 * earlier steps do not count.
 */
#include "game/resources/FileUtils.h"

#include "engine/core/Log.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using game::FileUtils;
using testing_support::TempFolder;

// Reads without FileUtils, so a fault shared by its reader and writer cannot cancel out. Binary
// mode keeps the bytes unchanged.
std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileUtils, MissingFilesAreWarningsNotErrors) {
    TempFolder folder;
    const std::string missing = folder / "nothing.txt";
    eng::LogCapture log;
    EXPECT_EQ(FileUtils::LoadStringFile(missing), "");
    // The byte reader can say "no file" through its empty result; the string reader returns "" and
    // leaves only the log to tell the difference.
    EXPECT_FALSE(FileUtils::LoadByteFile(missing));
    // A folder is no file either.
    EXPECT_EQ(FileUtils::LoadStringFile(folder.Path().string()), "");
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Warning),
        (std::vector<std::string>{"LoadStringFile. Path Inexistent: " + missing,
                                  "LoadByteFile. Path Inexistent: " + missing,
                                  "LoadStringFile. Path Inexistent: " + folder.Path().string()}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST(FileUtils, ReadsTextWithoutByteOrderMarkAndBytesAsTheyAre) {
    TempFolder folder;
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBF"
    // directly before "a" would be read as one longer escape.
    const std::string text = folder.Write("t.txt",
                                          "\xEF\xBB\xBF"
                                          "a:b#c$\xE4\xB8\xAD");
    EXPECT_EQ(FileUtils::LoadStringFile(text), "a:b#c$\xE4\xB8\xAD");
    auto bytes = FileUtils::LoadByteFile(text);
    ASSERT_TRUE(bytes);
    // Three bytes of byte order mark, six of "a:b#c$" and three for the Chinese character make 12.
    EXPECT_EQ(bytes->size(), 12u);
    EXPECT_EQ((*bytes)[0], 0xEF);

    const std::string empty = folder.Write("empty.bin", "");
    auto none = FileUtils::LoadByteFile(empty);
    // An empty file is a successful read with no bytes, unlike a missing one, which gives no
    // value.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(FileUtils, UnreadableFileIsAnError) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode";
    TempFolder folder;
    const std::string path = folder.Write("locked.bin", "secret");
    // Mode 0 leaves the file in place but denies reading, so the calls get past the existence
    // check and fail on opening.
    chmod(path.c_str(), 0);
    eng::LogCapture log;
    EXPECT_EQ(FileUtils::LoadStringFile(path), "");
    EXPECT_FALSE(FileUtils::LoadByteFile(path));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, " FileUtils  LoadStringFile "));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, " FileUtils  LoadByteFile "));
}

TEST(FileUtils, EnsureFolderMakesTheFolderButNotTheFile) {
    TempFolder folder;
    const std::string file = folder / "a/b/c/battledata";
    // The part after the last "/" is taken as a file name, so only a/b/c is made.
    EXPECT_TRUE(FileUtils::ensureFolder(file));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A path ending in "/" names the folder itself.
    EXPECT_TRUE(FileUtils::ensureFolder(folder / "android/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "android"));
    // An empty path has no folder to make and counts as success.
    EXPECT_TRUE(FileUtils::ensureFolder(""));

    // A file standing where the folder should be.
    folder.Write("blocker", "x");
    eng::LogCapture log;
    EXPECT_FALSE(FileUtils::ensureFolder(folder / "blocker/inner/f"));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, " FileUtils  ensureFolder "));
}

TEST(FileUtils, SaveStringFileReplacesContentAndCreatesTheFolder) {
    TempFolder folder;
    const std::string path = folder / "new/dir/save.txt";
    ASSERT_TRUE(FileUtils::SaveStringFile(path, "a much longer first content"));
    // The second text is shorter on purpose: if the old content were not cut off, its tail would
    // show up in the comparison.
    ASSERT_TRUE(FileUtils::SaveStringFile(path, "\xE4\xB8\xAD short"));
    EXPECT_EQ(ReadRaw(path), "\xE4\xB8\xAD short");
    // Only the file itself is left: no temporary file beside it.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.Path() / "new/dir"))
        ++entries;
    EXPECT_EQ(entries, 1);

    folder.Write("blocker", "x");
    eng::LogCapture log;
    EXPECT_FALSE(FileUtils::SaveStringFile(folder / "blocker/save.txt", "lost?"));
    // The failed folder creation must be reported once, not again by the save that depended on it.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST(FileUtils, ExistsAndDelete) {
    TempFolder folder;
    const std::string path = folder.Write("f.bin", "x");
    EXPECT_TRUE(FileUtils::FileExists(path));
    EXPECT_FALSE(FileUtils::FileExists(folder.Path().string()));
    EXPECT_FALSE(FileUtils::FileExists(""));
    FileUtils::DeleteFile(path);
    EXPECT_FALSE(FileUtils::FileExists(path));
    eng::LogCapture log;
    FileUtils::DeleteFile(path);
    // Neither a path already deleted nor a folder is an error here; the folder must survive the
    // call.
    FileUtils::DeleteFile(folder.Path().string());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
