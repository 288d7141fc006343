/*
 * Drives UpdataDataManger, which brings the game's tables up to date, against a local HTTP server
 * and temporary folders. A run fetches md5_list.txt, refuses entries by name or MD5 text, compares
 * the rest with the bytes on disk, downloads what differs, and checks MD5, decoding and content
 * before anything is installed under ResTxt. The tests serve a list and files, call Run, and then
 * read the journal, the log, the request counts and the folder. The failure cases show that old
 * tables and the player's save stay as they were.
 */
#include "game/player/SaveFile.h"
#include "game/resources/FileUtils.h"
#include "game/tables/LanguageList.h"
#include "game/update/UpdataDataManger.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::Md5Hex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using updatetest::FilesUnder;
using updatetest::ReadFile;
using updatetest::TableFiles;
using updatetest::TempFolder;
using updatetest::WithHeroRow;
using Reply = updatetest::LocalHttpServer::Reply;

// These names serve three purposes: they are the keys of the map from TableFiles, the names in the
// server's list, and, after a "/", the paths the files are served under. On disk the same names
// lie in ResTxt.
constexpr const char* kHeroFile = "HeroConfig_txtpkg.bytes";
constexpr const char* kSceneFile = "SceneConfig_txtpkg.bytes";
constexpr const char* kLanguageFile = "LanguageConfig_txtpkg.bytes";

// The content tables with a visible change, so that each file differs from the shipped one.
tablec::CompiledTables NewTables() {
    // The changes have to leave the tables usable, because this set stands for a good update. It
    // also provides the old hero file in the test of refused tables, where being different from
    // the shipped one makes an unwanted replacement visible.
    tablec::CompiledTables tables =
        WithHeroRow(1, [](game::HeroConfig& row) { row.__set_model("hero v2"); });
    for (auto& row : tables.scene.Data) {
        if (row.id == 1)
            row.__set_monster_totle_pct(row.monster_totle_pct + 1);
    }
    tables.language.Data.front().lang.front() += " v2";
    return tables;
}

// A save that owns hero 2 and stage 302 besides what a new player has.
std::string SaveOwningHero2() {
    // Hero 2 and stage 302 are the entries that matter: two cases below offer tables without those
    // rows and expect a refusal that names them. The hero in battle is also 2, so it is one of the
    // heroes the save owns.
    game::SaveContents save;
    save.baseRandom = 500;
    save.goldAmount = 1234;
    save.heroes = {{1, 3, 10, 0}, {2, 1, 0, 0}};
    save.stages = {{301, 50}, {302, 0}};
    save.skills = {{100, 1}};
    save.selectSkills = {100};
    save.battleHeroId = 2;
    save.level = 4;
    return updatetest::Blob(game::SaveFile::Encode(save));
}

// Adds to the fixture what a table update needs: a way to serve tables with their list, and a way
// to run the update. Tests with a faulty list skip ServeTables and write the list themselves from
// Entry.
class TableUpdateTest : public updatetest::UpdateFixture {
  protected:
    game::UpdataDataManger& Tables() { return game::UpdataDataManger::Instance(); }

    // Serves `files` and a list naming `listed` of them.
    void ServeTables(const std::map<std::string, std::string>& files,
                     const std::vector<std::string>& listed) {
        // All of `files` are served, not just the listed ones, so a table that should have been
        // left alone could still be fetched and would then show up on disk or in the counts. A
        // listed name must exist in `files`, since at() throws otherwise.
        std::string list;
        for (const auto& name : listed)
            list += Entry(name, files.at(name)) + "#";
        server.Serve("/md5_list.txt", list);
        for (const auto& [name, bytes] : files)
            server.Serve("/" + name, bytes);
    }
    // Hashes whatever content it is given, which need not be what the server sends. The test of a
    // wrong MD5 relies on that.
    static std::string Entry(const std::string& name, const std::string& content) {
        return name + ":" + Md5Hex(content);
    }

    // True means that the journal came to an end, whether with Done or with Failed, so callers
    // still have to look at the state.
    bool Run() {
        Tables().StartCheckDataUpdate(server.Url());
        return RunToEnd(Tables().journal);
    }
};

TEST_F(TableUpdateTest, AFirstUpdateFetchesChecksAndInstallsTheListedTables) {
    const auto files = TableFiles(NewTables());
    ServeTables(files, {kHeroFile, kSceneFile});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kHeroFile), files.at(kHeroFile));
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kSceneFile), files.at(kSceneFile));
    EXPECT_EQ(game::ReadVersionMap(ReadFile(Data() / "ResTxt/md5_list.txt")),
              (game::VersionMap{{kHeroFile, Md5Hex(files.at(kHeroFile))},
                                {kSceneFile, Md5Hex(files.at(kSceneFile))}}));
    // Counts the two listed tables, not all the files the server could deliver.
    EXPECT_EQ(Tables().maxDataNum, 2);
    EXPECT_THAT(FilesUnder(home.Path()),
                ElementsAre("persistent/android/ResTxt/HeroConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/SceneConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/md5_list.txt"));
    const std::string lines = Joined(Tables().journal.Lines());
    EXPECT_THAT(lines,
                HasSubstr("verified HeroConfig_txtpkg.bytes md5 " + Md5Hex(files.at(kHeroFile))));
    EXPECT_THAT(lines, HasSubstr("installed ResTxt/SceneConfig_txtpkg.bytes"));

    // A second run finds everything up to date.
    ASSERT_TRUE(Run());
    // The bytes on disk now match the list, so nothing is fetched. The count below is still 1,
    // from the first run.
    EXPECT_THAT(Tables().journal.Lines().back(), HasSubstr("up to date"));
    EXPECT_EQ(server.Count("/HeroConfig_txtpkg.bytes"), 1);
}

// The local list may be wrong about what lies on disk; the bytes on disk decide.
TEST_F(TableUpdateTest, TablesWhoseBytesOnDiskDifferFromTheListAreFetched) {
    // Three tables in three conditions: the hero table on disk is already the server's, the
    // language table is damaged, and the scene table is missing. The local list calls all of them
    // current. Going by that list would fetch nothing, while going by the bytes gives the expected
    // counts of 0, 1 and 1.
    const auto files = TableFiles(NewTables());
    WriteData(std::string("ResTxt/") + kHeroFile, files.at(kHeroFile));
    WriteData(std::string("ResTxt/") + kLanguageFile, "damaged on disk");
    // The local list claims the server's versions of all three.
    WriteData("ResTxt/md5_list.txt", Entry(kHeroFile, files.at(kHeroFile)) + "#" +
                                         Entry(kLanguageFile, files.at(kLanguageFile)) + "#" +
                                         Entry(kSceneFile, files.at(kSceneFile)));
    ServeTables(files, {kHeroFile, kLanguageFile, kSceneFile});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    EXPECT_EQ(server.Count("/HeroConfig_txtpkg.bytes"), 0);
    EXPECT_EQ(server.Count("/LanguageConfig_txtpkg.bytes"), 1);
    EXPECT_EQ(server.Count("/SceneConfig_txtpkg.bytes"), 1);
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kLanguageFile), files.at(kLanguageFile));
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kSceneFile), files.at(kSceneFile));
}

// Tables that depend on each other are checked and installed together.
TEST_F(TableUpdateTest, ANewTextAndTheHeroNamedByItArriveTogether) {
    // Hero 2 now takes its name from text 3999, which exists only in the new language table.
    // Checking the hero table against the old texts would refuse it, so both new tables have to be
    // decoded before either is judged. The text is repeated kLanguageCount times to give the row
    // an entry for each language.
    tablec::CompiledTables tables =
        WithHeroRow(2, [](game::HeroConfig& row) { row.__set_name_lan_id(3999); });
    game::LanguageConfig text;
    text.__set_id(3999);
    text.__set_lang(std::vector<std::string>(game::kLanguageCount, "Archer"));
    tables.language.Data.push_back(text);
    const auto files = TableFiles(tables);
    ServeTables(files, {kHeroFile, kLanguageFile});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kHeroFile), files.at(kHeroFile));
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kLanguageFile), files.at(kLanguageFile));
}

TEST_F(TableUpdateTest, TablesTheGameCouldNotRunOnAreRefusedAndTheOldOnesStay) {
    // Takes the tables by value, so the caller's set is untouched and the shortened copy is
    // returned. The stage case uses it as well: stage 302 is a row of the hero table, which is why
    // that case lists kHeroFile.
    auto withoutRow = [](tablec::CompiledTables tables, std::int32_t id) {
        std::erase_if(tables.hero.Data, [id](const auto& row) { return row.id == id; });
        return tables;
    };
    // The table decodes and has a row, yet row 1, which the game looks up by its id, is gone. The
    // refusal is expected to name the missing row and not the unknown 9999.
    tablec::CompiledTables onlyAnUnknownId = updatetest::ContentTables();
    game::HeroConfig unknown;
    unknown.__set_id(9999);
    onlyAnUnknownId.hero.Data = {unknown};
    tablec::CompiledTables missingText = updatetest::ContentTables();
    // Text 3002 is the name of hero 2. That case lists the language file alone, so the fault
    // appears only when the new texts are checked together with the hero table that stays.
    std::erase_if(missingText.language.Data, [](const auto& row) { return row.id == 3002; });
    tablec::CompiledTables sceneDealsNothing = updatetest::ContentTables();
    // Keeps the length of the list and sets every id to 0, so the refusal must come from the ids
    // themselves and not from an empty list.
    sceneDealsNothing.scene.Data.front().monster_ids.assign(
        sceneDealsNothing.scene.Data.front().monster_ids.size(), 0);

    struct Case {
        const char* what;
        tablec::CompiledTables tables;
        std::vector<std::string> listed;
        const char* problem;
    };
    const Case cases[] = {
        {"a hero table of one unknown id",
         onlyAnUnknownId,
         {kHeroFile},
         "HeroConfig row 1: missing; the game uses this row by its id"},
        {"a monster type out of range",
         WithHeroRow(601, [](game::HeroConfig& row) { row.__set_skill_type(42); }),
         {kHeroFile},
         "HeroConfig row 601: skill_type: monster type 42 is outside 0 to 17"},
        {"a hero the save owns",
         withoutRow(updatetest::ContentTables(), 2),
         {kHeroFile},
         "the save's hero 2 would no longer load"},
        {"a stage the save owns",
         withoutRow(updatetest::ContentTables(), 302),
         {kHeroFile},
         "the save's stage 302"},
        {"a text a hero row names",
         missingText,
         {kLanguageFile},
         "HeroConfig row 2: name_lan_id: text 3002 does not exist"},
        {"a stage that deals no monster",
         sceneDealsNothing,
         {kSceneFile},
         "monster_ids: no entry has a monster"},
    };
    const std::string save = SaveOwningHero2();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Data());
        WriteData("battledata", save);
        // The old hero file is a valid table other than the shipped one, so the comparison below
        // would notice both a replacement by the refused table and a fall back to the shipped
        // content.
        const auto old = TableFiles(NewTables());
        WriteData(std::string("ResTxt/") + kHeroFile, old.at(kHeroFile));
        const auto files = TableFiles(c.tables);
        ServeTables(files, c.listed);
        log.Clear();
        ASSERT_TRUE(Run());
        EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
        EXPECT_THAT(Tables().journal.Error(), HasSubstr("refused the new tables"));
        // The journal's error is checked for the general refusal, and the exact row and field are
        // looked for among the warnings. Matching the specific text makes sure that a case fails
        // for its own reason and not for some other fault in the tables.
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, c.problem))
            << Joined(log.Texts(eng::LogLevel::Warning));
        EXPECT_EQ(ReadFile(Data() / "ResTxt" / kHeroFile), old.at(kHeroFile));
        EXPECT_EQ(ReadFile(Data() / "battledata"), save);
        // No md5_list.txt may appear here, and no temporary file either: a refused update leaves
        // no record of the tables it offered.
        EXPECT_EQ(FilesUnder(Data()),
                  (std::set<std::string>{"ResTxt/HeroConfig_txtpkg.bytes", "battledata"}));
    }
}

TEST_F(TableUpdateTest, AWrongMd5InstallsNothingAndKeepsTheOldFile) {
    WriteData(std::string("ResTxt/") + kHeroFile, "hero table v1");
    WriteData("ResTxt/md5_list.txt", Entry(kHeroFile, "hero table v1"));
    // The list carries the MD5 of other content, while the file sent is a table that would decode
    // and pass. The mismatch is thus the one thing that can stop it.
    server.Serve("/md5_list.txt", Entry(kHeroFile, "what the list promised"));
    server.Serve("/HeroConfig_txtpkg.bytes", TableFiles(NewTables()).at(kHeroFile));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("MD5 mismatch"));
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kHeroFile), "hero table v1");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "DownLoadData   error " + server.Url("/HeroConfig_txtpkg.bytes")));
    // The two files are the old table and the old list, so the rejected download left nothing
    // beside them.
    EXPECT_EQ(FilesUnder(Data() / "ResTxt").size(), 2u);
}

TEST_F(TableUpdateTest, ATableThatDoesNotDecodeInstallsNothing) {
    WriteData(std::string("ResTxt/") + kHeroFile, "hero table v1");
    // The MD5 in the list is computed from these same bytes, so the file passes that check and the
    // failure has to come from decoding.
    const std::string garbage = "\x19\x15 not a table";
    server.Serve("/md5_list.txt", Entry(kHeroFile, garbage));
    server.Serve("/HeroConfig_txtpkg.bytes", garbage);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("HeroConfig_txtpkg.bytes is not usable"));
    EXPECT_EQ(ReadFile(Data() / "ResTxt" / kHeroFile), "hero table v1");
}

TEST_F(TableUpdateTest, NamesOtherThanTheGameTablesAreRefusedAndTheRestInstalled) {
    const std::string evil = "evil";
    // Content is served for these names so that a request for one of them would succeed and give
    // itself away. The backslash of a\b.bytes is written as %5C, its form in a URL.
    for (const char* path : {"/../evil.bytes", "/etc/evil.bytes", "/a%5Cb.bytes", "/Battle.lua",
                             "/battledata", "/Unknown_txtpkg.bytes"})
        server.Serve(path, evil);
    const auto files = TableFiles(NewTables());
    server.Serve("/HeroConfig_txtpkg.bytes", files.at(kHeroFile));
    // Eleven entries, of which the last is good. Eight are refused for their names, one for having
    // no name at all, and the scene table, whose name is fine, for a value that is no MD5. The
    // error quotes the first of these ten and counts the other nine. The good entry stands at the
    // end to show that the refusals before it do not stop the reading.
    server.Serve("/md5_list.txt",
                 Entry("../evil.bytes", evil) + "#" + Entry("/etc/evil.bytes", evil) + "#" +
                     Entry("a\\b.bytes", evil) + "#" + Entry(std::string("ctl\x01.lua"), evil) +
                     "#" + Entry("md5_list.txt", evil) + "#" + Entry("battledata", evil) + "#" +
                     Entry("Battle.lua", evil) + "#" + Entry("Unknown_txtpkg.bytes", evil) + "#" +
                     ":" + Md5Hex(evil) + "#" + "SceneConfig_txtpkg.bytes:not-an-md5" + "#" +
                     Entry(kHeroFile, files.at(kHeroFile)));
    ASSERT_TRUE(Run());
    // What could be installed is; the refusals still fail the update.
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("refused \"../evil.bytes\""));
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("(and 9 more refused)"));
    EXPECT_EQ(Tables().maxDataNum, 1);
    EXPECT_THAT(FilesUnder(home.Path()),
                ElementsAre("persistent/android/ResTxt/HeroConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/md5_list.txt"));
    // One request for the list and one for the hero table: no refused entry was ever asked for.
    EXPECT_EQ(server.Requests().size(), 2u);
    const auto warnings = log.Texts(eng::LogLevel::Warning);
    // The control character is expected as the four visible characters \x01, so the raw byte from
    // the server's list does not reach the log.
    for (const char* refusal : {
             "update list entry refused \"../evil.bytes\": \"..\" in path",
             "update list entry refused \"ctl\\x01.lua\": control character in name",
             "update list entry refused \"md5_list.txt\": not a game table",
             "update list entry refused \"battledata\": not a game table",
             "update list entry refused \"Battle.lua\": not a game table",
             "update list entry refused \"Unknown_txtpkg.bytes\": not a game table",
             "update list entry refused \"\": empty name",
             "update list entry refused \"SceneConfig_txtpkg.bytes\": no valid MD5 "
             "(\"not-an-md5\")",
         })
        EXPECT_THAT(warnings, ::testing::Contains(HasSubstr(refusal)));
}

TEST_F(TableUpdateTest, NoListFromTheServerStopsTheUpdate) {
    struct Case {
        const char* what;
        int status;
        bool hang;
    };
    const Case cases[] = {{"404", 404, false}, {"500", 500, false}, {"no answer", 0, true}};
    for (const auto& c : cases) {
        // Captures c by value, so the route keeps its own copy of the case and does not depend on
        // the loop variable. The manager is not reset between cases, which also shows that a
        // failed run can be followed by another.
        server.Route("/md5_list.txt", [c](const auto&) {
            Reply reply;
            reply.status = c.status;
            reply.hang = c.hang;
            return reply;
        });
        log.Clear();
        Tables().StartCheckDataUpdate(server.Url());
        ASSERT_TRUE(RunToEnd(Tables().journal, 5.0f)) << c.what;
        EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed) << c.what;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, " httperror   url=" + server.Url()))
            << c.what;
        EXPECT_THAT(FilesUnder(home.Path()), IsEmpty()) << c.what;
    }
}

TEST_F(TableUpdateTest, AnOversizedListIsRefusedWhileItArrives) {
    const auto files = TableFiles(NewTables());
    game::UpdateLimits::Current().maxListBytes = 100;
    // The entry is 56 bytes long (23 for the name, a colon, 32 for the MD5), so it fits within the
    // limit of 100 and arrives whole before the 8 MiB of spaces exceed it. The count of 0 below
    // shows that the usable beginning of a list that is too long is not acted on.
    server.Serve("/md5_list.txt", Entry(kHeroFile, files.at(kHeroFile)) + "#" +
                                      std::string(std::size_t{8} << 20, ' '));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Joined(Tables().journal.Lines()), HasSubstr("reply larger than 100 bytes"));
    EXPECT_EQ(server.Count("/HeroConfig_txtpkg.bytes"), 0);

    // Raised to 1048576 bytes so that the next list passes the limit on size and its three entries
    // meet the limit of two.
    game::UpdateLimits::Current().maxListBytes = 1 << 20;
    game::UpdateLimits::Current().maxListEntries = 2;
    ServeTables(files, {kHeroFile, kSceneFile, kLanguageFile});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("more than 2 entries"));
}

// A link already in the data folder could point anywhere; the update never follows one.
TEST_F(TableUpdateTest, ALinkInTheDataFolderIsNeitherReadNorWrittenThrough) {
    TempFolder outside;
    outside.Write("md5_list.txt", "outside");
    // The data folder has to exist before a link can be made in it. ResTxt itself becomes the
    // link, so a read of the local list would find the outside md5_list.txt, and storing the new
    // list would overwrite it.
    std::filesystem::create_directories(Data());
    std::filesystem::create_directory_symlink(outside.Path(), Data() / "ResTxt");
    ServeTables(TableFiles(NewTables()), {kHeroFile});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("is a symbolic link"));
    // The names would show a hero table written through the link, and the content below would show
    // a replaced list.
    EXPECT_EQ(FilesUnder(outside.Path()), (std::set<std::string>{"md5_list.txt"}));
    EXPECT_EQ(ReadFile(outside.Path() / "md5_list.txt"), "outside");
}

}  // namespace
