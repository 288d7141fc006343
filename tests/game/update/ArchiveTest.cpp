/*
 * Unpacks small archives built in memory into a temporary folder and compares the folder before
 * and after. Most tests call ExtractZip, which does the whole job or throws std::runtime_error;
 * one drives ZipExtraction step by step as a frame loop would. The common rule is all or nothing:
 * either the entries are all in place, or the old files stay as they were with no staging
 * leftovers. The limits and the update route passed in decide what an archive may contain.
 */
#include "game/update/ZipExtract.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using updatetest::FilesUnder;
using updatetest::MakeZip;
using updatetest::ReadFile;
using updatetest::TempFolder;
using updatetest::ZipEntry;

// The archive goes under "in" and the target is "out", both inside `home`, so listing `home` also
// shows files that land beside the target.
class ExtractZipTest : public ::testing::Test {
  protected:
    // Each call writes the same path, so a test that needs a second archive must be done with the
    // first.
    std::string WriteArchive(const std::string& bytes) { return home.Write("in/a.zip", bytes); }
    std::filesystem::path Out() const { return home.Path() / "out"; }

    TempFolder home;
    game::UpdateLimits limits;
};

TEST_F(ExtractZipTest, InstallsFilesAndFoldersReplacingOldFiles) {
    // One old file is also in the archive and must be replaced; the other is not and must survive.
    home.Write("out/ResIcon/h1_iconpkg.png", "old");
    home.Write("out/keep.txt", "untouched");
    const std::string archive = WriteArchive(MakeZip({
        {"ResIcon/", ""},
        {"ResIcon/h1_iconpkg.png", "new icon"},
        {"ResBundle/a_uipkg.assetBundle", std::string(300000, 'u')},
        {"empty/", ""},
    }));
    float last = 0.0f;
    const auto installed =
        game::ExtractZip(archive, Out().string(), limits, game::EUpdateRoute::Archive,
                         [&last](float p) { last = p; });
    // The result lists files in archive order; the folder entries "ResIcon/" and "empty/" are
    // created but not reported.
    EXPECT_THAT(installed, ElementsAre("ResIcon/h1_iconpkg.png", "ResBundle/a_uipkg.assetBundle"));
    EXPECT_EQ(ReadFile(Out() / "ResIcon/h1_iconpkg.png"), "new icon");
    EXPECT_EQ(ReadFile(Out() / "ResBundle/a_uipkg.assetBundle").size(), 300000u);
    EXPECT_EQ(ReadFile(Out() / "keep.txt"), "untouched");
    EXPECT_TRUE(std::filesystem::is_directory(Out() / "empty"));
    EXPECT_FLOAT_EQ(last, 1.0f);
    // No staging folder is left behind.
    EXPECT_EQ(FilesUnder(Out()).size(), 3u);
    // The count above covers files only, so an empty staging folder would not change it; folder
    // names are checked here by their prefix.
    for (const auto& entry : std::filesystem::directory_iterator(Out()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".unzip")) << entry.path();
}

// A frame-driven caller unpacks a little each frame; nothing is in place before the last step,
// and dropping the extraction half-way leaves the folder as it was.
TEST_F(ExtractZipTest, AStepwiseExtractionInstallsOnlyAtItsLastStep) {
    home.Write("out/ResIcon/a.png", "old");
    const std::string archive = WriteArchive(MakeZip({
        {"ResIcon/a.png", std::string(1000, 'a')},
        {"ResIcon/b.png", std::string(1000, 'b')},
        {"ResIcon/c.png", std::string(1000, 'c')},
    }));
    // The dropped run must come first: it leaves the old a.png in place, which the finished run
    // then needs as its starting state.
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "dropped");
        {
            // The braces end the extraction's life before the checks below, so whatever its
            // destructor cleans up is already gone when the files are counted.
            game::ZipExtraction extraction(archive, Out().string(), limits);
            int steps = 0;
            // With 1000 bytes a step and three entries of 1000 bytes, the first two calls return
            // false and the third returns true. The body therefore runs twice, each time before
            // anything is installed.
            while (!extraction.Step(1000)) {
                ++steps;
                EXPECT_EQ(ReadFile(Out() / "ResIcon/a.png"), "old") << "after step " << steps;
                EXPECT_FALSE(std::filesystem::exists(Out() / "ResIcon/b.png"));
                if (!finish)
                    break;
            }
            if (finish) {
                EXPECT_EQ(steps, 2);
                EXPECT_THAT(extraction.Installed(),
                            ElementsAre("ResIcon/a.png", "ResIcon/b.png", "ResIcon/c.png"));
                EXPECT_FLOAT_EQ(extraction.Progress(), 1.0f);
            }
        }
        EXPECT_EQ(ReadFile(Out() / "ResIcon/a.png"), finish ? std::string(1000, 'a') : "old");
        // Dropped leaves just the old a.png, finished leaves a, b and c; a staged copy left behind
        // would raise either count.
        EXPECT_EQ(FilesUnder(Out()).size(), finish ? 3u : 1u) << "a staging folder is left";
    }
}

// Python's zipfile.writestr, among others, records permission bits without a file type.
TEST_F(ExtractZipTest, EntriesWithPermissionsButNoFileTypeAreRegularFiles) {
    // 0644 and 0600 carry no file type bits, unlike S_IFLNK | 0777 in the table of bad archives,
    // so a type check must let a zero type through.
    const std::string archive =
        WriteArchive(MakeZip({{"a.txt", "plain", 0644}, {"ResBundle/b", "bundle", 0600}}));
    EXPECT_THAT(game::ExtractZip(archive, Out().string(), limits),
                ElementsAre("a.txt", "ResBundle/b"));
    EXPECT_EQ(ReadFile(Out() / "a.txt"), "plain");
}

TEST_F(ExtractZipTest, OnlyTheShippedArchiveMayBringTheResourceList) {
    // The same bytes are refused on one route and accepted on the other, so only the route can
    // make the difference.
    const std::string archive = WriteArchive(MakeZip({{"Version/ResourceData.bytes", "a:b"}}));
    EXPECT_THROW(game::ExtractZip(archive, Out().string(), limits, game::EUpdateRoute::Archive),
                 std::runtime_error);
    EXPECT_THAT(
        game::ExtractZip(archive, Out().string(), limits, game::EUpdateRoute::ShippedArchive),
        ElementsAre("Version/ResourceData.bytes"));
}

TEST_F(ExtractZipTest, ABadArchiveInstallsNothingAndNamesTheFault) {
    // Serves three cases: whole, its 4005 unpacked bytes exceed the 1000 byte limit; cut in half
    // or short of its last 10 bytes, it cannot be opened.
    const std::string good = MakeZip({{"a.txt", "first"}, {"b.txt", std::string(4000, 'b')}});
    std::string corruptCrc = MakeZip({{"a.txt", "first"}, {"b.txt", "stored content", 0, true}});
    // The entry is stored uncompressed, so its text can be found in the raw bytes. Changing one
    // letter keeps every size right but breaks the recorded checksum.
    corruptCrc[corruptCrc.find("stored content")] = 'S';

    // libzip writes no archive with a name twice; rename the second entry in the raw bytes.
    std::string twice = MakeZip({{"a.txt", "x"}, {"b.txt", "y"}});
    // A zip file holds each name in the local header and again in the central directory, so every
    // occurrence has to change. The new name is equally long, which keeps the offsets valid.
    for (auto at = twice.find("b.txt"); at != std::string::npos; at = twice.find("b.txt", at))
        twice[at] = 'a';

    // Each copy tightens a single limit, so a refusal can be traced to that one.
    game::UpdateLimits few = limits;
    few.maxArchiveEntries = 2;
    game::UpdateLimits small = limits;
    small.maxArchiveBytes = 1000;
    game::UpdateLimits tight = limits;
    tight.maxEntryRatio = 10;

    // `error` is a part of the expected message, not all of it; `limits` lets a case bring its own
    // tightened copy.
    struct Case {
        const char* what;
        std::string bytes;
        game::UpdateLimits limits;
        const char* error;
    };
    // Many cases put a harmless "a.txt" before the bad entry. An extraction that installed entries
    // as it went would overwrite the old a.txt before reaching the fault, and the check after the
    // throw would show it.
    const Case cases[] = {
        {"parent folder", MakeZip({{"a.txt", "x"}, {"../evil.txt", "x"}}), limits,
         "\"../evil.txt\": \"..\" in path"},
        {"deep parent", MakeZip({{"a/../../evil.txt", "x"}}), limits, "\"..\" in path"},
        {"absolute", MakeZip({{"/tmp/evil.txt", "x"}}), limits, "absolute path"},
        {"backslash", MakeZip({{"..\\evil.txt", "x"}}), limits, "backslash"},
        {"control character", MakeZip({{"a\x07.txt", "x"}}), limits,
         "\"a\\x07.txt\": control character"},
        {"symbolic link", MakeZip({{"a.txt", "x"}, {"link", "/etc/passwd", S_IFLNK | 0777}}),
         limits, "\"link\": symbolic link"},
        {"device", MakeZip({{"a.txt", "x"}, {"dev", "", S_IFCHR | 0666}}), limits,
         "\"dev\": not a regular file"},
        {"the save", MakeZip({{"a.txt", "x"}, {"battledata", "new player"}}), limits,
         "\"battledata\": a file of the player or the game"},
        {"the save in other letters", MakeZip({{"BattleData.tmp-1", "x"}}), limits,
         "a file of the player or the game"},
        {"the save's temporary file", MakeZip({{".battledata.tmp-AbC123", "x"}}), limits,
         "a hidden name"},
        {"a folder over the save", MakeZip({{"battledata/", ""}}), limits,
         "a file of the player or the game"},
        {"the lock", MakeZip({{"tencards.lock", "x"}}), limits, "a file of the player or the game"},
        {"the resource list", MakeZip({{"Version/ResourceData.bytes", "x:y"}}), limits,
         "a file of the player or the game"},
        {"a game table", MakeZip({{"ResTxt/HeroConfig_txtpkg.bytes", "x"}}), limits,
         "game tables come only through the table list"},
        {"the table list", MakeZip({{"restxt/md5_list.txt", "x"}}), limits,
         "a file of the player or the game"},
        {"twice", twice, limits, "cannot open"},
        {"too many entries", MakeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}}), few,
         "more than 2 entries"},
        {"too large", good, small, "unpacks to more than 1000 bytes"},
        {"packed too well", MakeZip({{"a.txt", "x"}, {"bomb", std::string(2 << 20, '\0')}}), tight,
         "\"bomb\": packed more than 10 to 1"},
        {"truncated", good.substr(0, good.size() / 2), limits, "cannot open"},
        {"cut at the end", good.substr(0, good.size() - 10), limits, "cannot open"},
        {"checksum", corruptCrc, limits, "\"b.txt\""},
        {"not an archive", "just text", limits, "cannot open"},
    };
    for (const auto& c : cases) {
        // Each case starts from the same single old file, so one that wrongly installs something
        // cannot disturb the next.
        std::filesystem::remove_all(Out());
        home.Write("out/a.txt", "old");
        const std::string archive = WriteArchive(c.bytes);
        try {
            game::ExtractZip(archive, Out().string(), c.limits);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.what;
            // The message must name the archive as well as the fault.
            EXPECT_THAT(e.what(), HasSubstr(archive)) << c.what;
        }
        // The whole of `home` is compared, not just "out": an entry such as "../evil.txt" would
        // land beside the target folder.
        EXPECT_EQ(FilesUnder(home.Path()), (std::set<std::string>{"in/a.zip", "out/a.txt"}))
            << c.what;
        EXPECT_EQ(ReadFile(Out() / "a.txt"), "old") << c.what;
    }
}

TEST_F(ExtractZipTest, AFileCannotReplaceAFolderNorAFolderAFile) {
    // "ok.txt" comes first and has no conflict, so its absence afterwards shows that the clash
    // over "ResTxt" stopped the whole installation.
    const std::string archive = WriteArchive(MakeZip({{"ok.txt", "1"}, {"ResTxt", "file"}}));
    std::filesystem::create_directories(Out() / "ResTxt");
    EXPECT_THROW(game::ExtractZip(archive, Out().string(), limits), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(Out() / "ok.txt"));

    std::filesystem::remove_all(Out());
    // The reverse clash: "ResTxt" is now a file, while the archive needs a folder of that name to
    // hold a.bytes.
    home.Write("out/ResTxt", "a file");
    const std::string nested = WriteArchive(MakeZip({{"ResTxt/a.bytes", "1"}}));
    EXPECT_THROW(game::ExtractZip(nested, Out().string(), limits), std::runtime_error);
    EXPECT_EQ(ReadFile(Out() / "ResTxt"), "a file");
}

}  // namespace
