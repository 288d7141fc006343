/*
 * Runs the update command in-process against a local HTTP server and checks three things: exit
 * status, printed text and the files left in the data folder. The status is 0 when all went
 * through, 1 when a part of the update failed and 2 when the URL was rejected. Progress goes to
 * one stream and errors to another, so a successful run must leave the error stream empty. The
 * last test covers the notice a player gets after a failed update, whose text depends on a
 * language number.
 */
#include "game/update/UpdateCommand.h"
#include "game/update/UpdateNotice.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using game::Md5Hex;
using ::testing::HasSubstr;
using updatetest::Gzip;
using updatetest::MakeZip;
using updatetest::ReadFile;

class UpdateCommandTest : public updatetest::UpdateFixture {
  protected:
    // Both streams are emptied first, so a test that runs the command several times checks just
    // the latest run's output.
    int Run(const std::string& url) {
        out.str("");
        err.str("");
        return game::RunContentUpdate(url, out, err, {std::chrono::seconds(60), ""});
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(UpdateCommandTest, UpdatesTablesAndResourcesAndSaysWhat) {
    // One changed field in row 1 of the real table gives bytes with their own MD5 that still
    // decode as a full table.
    const std::string hero = updatetest::TableFiles(updatetest::WithHeroRow(1, [](auto& row) {
                                 row.__set_model("hero v2");
                             })).at("HeroConfig_txtpkg.bytes");
    server.Serve("/md5_list.txt", "HeroConfig_txtpkg.bytes:" + Md5Hex(hero));
    server.Serve("/HeroConfig_txtpkg.bytes", hero);
    server.Serve("/version.txt",
                 "{\"ret\":0,\"version\":3,\"url\":\"" + server.Url("/r3.zip") + "\"}");
    server.Serve("/r3.zip", MakeZip({{"ResBundle/a_uipkg.assetBundle", "bundle v3"}}));
    // The list holds the plain name and the MD5 of the unpacked bytes, while the server delivers
    // the same file gzipped under the name plus ".gz".
    server.Serve("/Version/ResourceData.bytes.gz", Gzip("ResIcon/h1.png:" + Md5Hex("icon")));
    server.Serve("/ResIcon/h1.png.gz", Gzip("icon"));

    EXPECT_EQ(Run(server.Url() + "/"), 0) << out.str() << err.str();
    const std::string printed = out.str();
    EXPECT_THAT(printed, HasSubstr("tables: fetched " + server.Url("/HeroConfig_txtpkg.bytes")));
    EXPECT_THAT(printed, HasSubstr("tables: verified HeroConfig_txtpkg.bytes md5 " + Md5Hex(hero)));
    EXPECT_THAT(printed, HasSubstr("tables: installed ResTxt/HeroConfig_txtpkg.bytes"));
    EXPECT_THAT(printed, HasSubstr("resources: installed ResBundle/a_uipkg.assetBundle"));
    EXPECT_THAT(printed, HasSubstr("resource files: installed ResIcon/h1.png"));
    EXPECT_THAT(printed, HasSubstr("resource files: verified md5 " + Md5Hex("icon")));
    EXPECT_THAT(printed, HasSubstr("Update finished."));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(ReadFile(Data() / "ResTxt/HeroConfig_txtpkg.bytes"), hero);
    EXPECT_EQ(ReadFile(Data() / "ResBundle/a_uipkg.assetBundle"), "bundle v3");
    EXPECT_EQ(ReadFile(Data() / "ResIcon/h1.png"), "icon");
}

TEST_F(UpdateCommandTest, FailuresGiveANonZeroStatus) {
    // The list promises the MD5 of "promised" but the body is "delivered", so the table must be
    // dropped before it reaches ResTxt.
    server.Serve("/md5_list.txt", "HeroConfig_txtpkg.bytes:" + Md5Hex("promised"));
    server.Serve("/HeroConfig_txtpkg.bytes", "delivered");
    server.Serve("/version.txt", R"({"ret":0,"version":0})");
    EXPECT_EQ(Run(server.Url()), 1);
    EXPECT_THAT(err.str(), HasSubstr("tables: MD5 mismatch"));
    // The server has no resource list.
    EXPECT_THAT(err.str(), HasSubstr("resource files: " +
                                     server.Url("/Version/ResourceData.bytes.gz: HTTP 404")));
    EXPECT_THAT(out.str(), HasSubstr("Update failed."));
    EXPECT_FALSE(std::filesystem::exists(Data() / "ResTxt/HeroConfig_txtpkg.bytes"));

    // These inputs lack a usable scheme or a host; status 2 keeps such a bad argument apart from
    // an update that ran and failed.
    for (const char* bad : {"", "ftp://127.0.0.1/", "127.0.0.1:80", "http://"}) {
        EXPECT_EQ(Run(bad), 2) << bad;
        EXPECT_THAT(err.str(), HasSubstr("--update needs an http:// or https:// URL")) << bad;
    }
}

TEST_F(UpdateCommandTest, ThePlayerIsToldInTheirLanguage) {
    // Numbers 0 and 99 get the same Chinese text as 1, so a number without a text of its own still
    // yields a notice.
    const std::pair<std::int32_t, const char*> cases[] = {
        {3, "Part of the update was refused or failed."},
        {8, "Ein Teil des Updates wurde abgelehnt"},
        {1, "部分更新被拒绝或失败"},
        {0, "部分更新被拒绝或失败"},
        {99, "部分更新被拒绝或失败"},
    };
    for (const auto& [language, text] : cases)
        EXPECT_THAT(game::UpdateFailureNotice(language), HasSubstr(text)) << language;
    // Without a readable language table the English text still says it.
    std::filesystem::remove_all(assets.Path() / "ResTxt");
    // Language 8 gave German in the loop above, so English here also shows that the notice does
    // not come from an earlier read of the table.
    EXPECT_THAT(game::UpdateFailureNotice(8), HasSubstr("Your progress is safe"));
}

}  // namespace
