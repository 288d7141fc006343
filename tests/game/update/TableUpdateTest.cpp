#include "game/resources/FileUtils.h"
#include "game/update/UpdataDataManger.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::Md5Hex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using updatetest::FilesUnder;
using updatetest::ReadFile;
using Reply = updatetest::LocalHttpServer::Reply;

using updatetest::HeroTableBlob;

const std::string kHero = HeroTableBlob("hero table v2");
const std::string kLang = updatetest::LanguageTableBlob("language table v2");
const std::string kScene = updatetest::SceneTableBlob("scene table v2");

class TableUpdateTest : public updatetest::UpdateFixture {
  protected:
    game::UpdataDataManger& Tables() { return game::UpdataDataManger::Instance(); }

    void ServeTables(const std::string& list) {
        server.Serve("/md5_list.txt", list);
        server.Serve("/HeroConfig_txtpkg.bytes", kHero);
        server.Serve("/LanguageConfig_txtpkg.bytes", kLang);
        server.Serve("/SceneConfig_txtpkg.bytes", kScene);
    }
    static std::string Entry(const std::string& name, const std::string& content) {
        return name + ":" + Md5Hex(content);
    }

    bool Run() {
        Tables().StartCheckDataUpdate(server.Url());
        return RunToEnd(Tables().journal);
    }
};

TEST_F(TableUpdateTest, AFirstUpdateFetchesEveryListedFile) {
    ServeTables(Entry("HeroConfig_txtpkg.bytes", kHero) + "#" +
                Entry("SceneConfig_txtpkg.bytes", kScene) + "#");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    EXPECT_EQ(ReadFile(Data() / "ResTxt/HeroConfig_txtpkg.bytes"), kHero);
    EXPECT_EQ(ReadFile(Data() / "ResTxt/SceneConfig_txtpkg.bytes"), kScene);
    EXPECT_EQ(
        ReadFile(Data() / "ResTxt/md5_list.txt"),
        Entry("HeroConfig_txtpkg.bytes", kHero) + "#" + Entry("SceneConfig_txtpkg.bytes", kScene));
    EXPECT_EQ(Tables().maxDataNum, 2);
    EXPECT_THAT(FilesUnder(home.Path()),
                ElementsAre("persistent/android/ResTxt/HeroConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/SceneConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/md5_list.txt"));
    const std::string lines = Joined(Tables().journal.Lines());
    EXPECT_THAT(lines, HasSubstr("verified HeroConfig_txtpkg.bytes md5 " + Md5Hex(kHero)));
    EXPECT_THAT(lines, HasSubstr("installed ResTxt/SceneConfig_txtpkg.bytes"));
}

TEST_F(TableUpdateTest, OnlyChangedMissingOrUnlistedTablesAreFetched) {
    WriteData("ResTxt/HeroConfig_txtpkg.bytes", kHero);
    WriteData("ResTxt/LanguageConfig_txtpkg.bytes", "language table v1");
    WriteData("ResTxt/md5_list.txt",
              Entry("HeroConfig_txtpkg.bytes", kHero) + "#" + "LanguageConfig_txtpkg.bytes:" +
                  Md5Hex("language table v1") + "#" + Entry("SceneConfig_txtpkg.bytes", kScene));
    server.Serve("/Battle.lua", "print(1)");
    ServeTables(Entry("HeroConfig_txtpkg.bytes", kHero) + "#" +
                Entry("LanguageConfig_txtpkg.bytes", kLang) + "#" +
                Entry("SceneConfig_txtpkg.bytes", kScene) + "#" +
                Entry("Unknown_txtpkg.bytes", "x") + "#" + Entry("Battle.lua", "print(1)"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    // Up to date: not fetched. Changed, missing on disk, or a script: fetched. Not a table:
    // ignored.
    EXPECT_EQ(server.Count("/HeroConfig_txtpkg.bytes"), 0);
    EXPECT_EQ(server.Count("/LanguageConfig_txtpkg.bytes"), 1);
    EXPECT_EQ(server.Count("/SceneConfig_txtpkg.bytes"), 1);
    EXPECT_EQ(server.Count("/Unknown_txtpkg.bytes"), 0);
    EXPECT_EQ(server.Count("/Battle.lua"), 1);
    EXPECT_EQ(Tables().maxDataNum, 3);
    EXPECT_THAT(Tables().updateDataNameList, ElementsAre("Battle"));
    EXPECT_EQ(ReadFile(Data() / "ResTxt/LanguageConfig_txtpkg.bytes"), kLang);
    EXPECT_EQ(game::ReadVersionMap(ReadFile(Data() / "ResTxt/md5_list.txt")),
              (game::VersionMap{{"Battle.lua", Md5Hex("print(1)")},
                                {"HeroConfig_txtpkg.bytes", Md5Hex(kHero)},
                                {"LanguageConfig_txtpkg.bytes", Md5Hex(kLang)},
                                {"SceneConfig_txtpkg.bytes", Md5Hex(kScene)}}));

    // A second run finds everything up to date.
    ASSERT_TRUE(Run());
    EXPECT_THAT(Tables().journal.Lines().back(), HasSubstr("up to date"));
    EXPECT_EQ(server.Count("/LanguageConfig_txtpkg.bytes"), 1);
}

TEST_F(TableUpdateTest, AWrongMd5InstallsNothingAndKeepsTheOldFile) {
    WriteData("ResTxt/HeroConfig_txtpkg.bytes", "hero table v1");
    WriteData("ResTxt/md5_list.txt", Entry("HeroConfig_txtpkg.bytes", "hero table v1"));
    ServeTables(Entry("HeroConfig_txtpkg.bytes", "what the list promised"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("MD5 mismatch"));
    EXPECT_EQ(ReadFile(Data() / "ResTxt/HeroConfig_txtpkg.bytes"), "hero table v1");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "DownLoadData   error " + server.Url("/HeroConfig_txtpkg.bytes")));
    // The file is fetched again next time.
    EXPECT_EQ(game::ReadVersionMap(ReadFile(Data() / "ResTxt/md5_list.txt"))
                  .at("HeroConfig_txtpkg.bytes"),
              "12121211");
    EXPECT_EQ(FilesUnder(Data() / "ResTxt").size(), 2u);
}

TEST_F(TableUpdateTest, ATableThatDoesNotDecodeInstallsNothing) {
    WriteData("ResTxt/HeroConfig_txtpkg.bytes", "hero table v1");
    const std::string garbage = "\x19\x15 not a table";
    server.Serve("/md5_list.txt", Entry("HeroConfig_txtpkg.bytes", garbage));
    server.Serve("/HeroConfig_txtpkg.bytes", garbage);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("HeroConfig_txtpkg.bytes is not usable"));
    EXPECT_EQ(ReadFile(Data() / "ResTxt/HeroConfig_txtpkg.bytes"), "hero table v1");
}

TEST_F(TableUpdateTest, UnsafeNamesInTheListAreRefusedAndTheRestInstalled) {
    const std::string evil = "evil";
    for (const char* path : {"/../evil.bytes", "/etc/evil.bytes", "/a%5Cb.bytes"})
        server.Serve(path, evil);
    ServeTables(Entry("../evil.bytes", evil) + "#" + Entry("../../outside.lua", evil) + "#" +
                Entry("/etc/evil.bytes", evil) + "#" + Entry("a\\b.bytes", evil) + "#" +
                Entry(std::string("ctl\x01.lua"), evil) + "#" + Entry("md5_list.txt", evil) + "#" +
                ":" + Md5Hex(evil) + "#" + "SceneConfig_txtpkg.bytes:not-an-md5" + "#" +
                Entry("HeroConfig_txtpkg.bytes", kHero));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Done)
        << Joined(Tables().journal.Lines());
    EXPECT_EQ(Tables().maxDataNum, 1);
    EXPECT_THAT(FilesUnder(home.Path()),
                ElementsAre("persistent/android/ResTxt/HeroConfig_txtpkg.bytes",
                            "persistent/android/ResTxt/md5_list.txt"));
    EXPECT_EQ(server.Requests().size(), 2u);
    const auto warnings = log.Texts(eng::LogLevel::Warning);
    EXPECT_THAT(warnings,
                ::testing::Contains("update list entry refused \"../evil.bytes\": \"..\" in path"));
    EXPECT_THAT(warnings,
                ::testing::Contains(
                    "update list entry refused \"ctl\\x01.lua\": control character in name"));
    EXPECT_THAT(warnings,
                ::testing::Contains(
                    "update list entry refused \"md5_list.txt\": the name of an update list"));
    EXPECT_THAT(warnings, ::testing::Contains("update list entry refused \"\": empty name"));
    EXPECT_THAT(warnings,
                ::testing::Contains("update list entry refused \"SceneConfig_txtpkg.bytes\": no "
                                    "valid MD5 (\"not-an-md5\")"));
    EXPECT_EQ(warnings.size(), 8u);
}

TEST_F(TableUpdateTest, NoListFromTheServerStopsTheUpdate) {
    struct Case {
        const char* what;
        int status;
        bool hang;
    };
    const Case cases[] = {{"404", 404, false}, {"500", 500, false}, {"no answer", 0, true}};
    for (const auto& c : cases) {
        server.Route("/md5_list.txt", [c](const auto&) {
            Reply reply;
            reply.status = c.status;
            reply.hang = c.hang;
            return reply;
        });
        log.Clear();
        // Frames of 5 seconds: the request's 30-second time-out passes after a few frames.
        Tables().StartCheckDataUpdate(server.Url());
        ASSERT_TRUE(RunToEnd(Tables().journal, 5.0f)) << c.what;
        EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed) << c.what;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, " httperror   url=" + server.Url()))
            << c.what;
        EXPECT_THAT(FilesUnder(home.Path()), IsEmpty()) << c.what;
    }
}

TEST_F(TableUpdateTest, AnOversizedListIsRefused) {
    game::UpdateLimits::Current().maxListBytes = 100;
    ServeTables(Entry("HeroConfig_txtpkg.bytes", kHero) + "#" + std::string(200, ' '));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_EQ(server.Count("/HeroConfig_txtpkg.bytes"), 0);

    game::UpdateLimits::Current().maxListBytes = 1 << 20;
    game::UpdateLimits::Current().maxListEntries = 2;
    ServeTables(Entry("HeroConfig_txtpkg.bytes", kHero) + "#" +
                Entry("SceneConfig_txtpkg.bytes", kScene) + "#" +
                Entry("LanguageConfig_txtpkg.bytes", kLang));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Tables().journal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Tables().journal.Error(), HasSubstr("more than 2 entries"));
}

}  // namespace
