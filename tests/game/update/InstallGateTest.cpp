/*
 * Tests which names an update route may install and how update files are written and read on disk.
 * The first test runs name and route pairs through WhyNotInstallable, where an empty answer means
 * the name is allowed and any other text gives the reason. The second works on real files in the
 * fixture's data folder, with another temporary folder as the place the symbolic links lead to,
 * and checks both the returned flag and the error text.
 */
#include "game/update/InstallGate.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::EUpdateRoute;
using ::testing::HasSubstr;

TEST(InstallGate, EachRouteWritesOnlyWhatIsItsToWrite) {
    constexpr auto kTables = EUpdateRoute::Tables;
    constexpr auto kList = EUpdateRoute::ResourceList;
    constexpr auto kArchive = EUpdateRoute::Archive;
    constexpr auto kShipped = EUpdateRoute::ShippedArchive;
    const char* const kReserved = "a file of the player or the game";
    const char* const kTablesOnly = "game tables come only through the table list";
    const char* const kNotATable = "not a game table";
    struct Case {
        const char* name;
        EUpdateRoute route;
        // Empty when the name may be written.
        const char* refusal;
    };
    // The same name can appear under several routes, since the route takes part in the decision.
    // Version/ResourceData.bytes is reserved for kList and kArchive but allowed for kShipped. The
    // place counts as well: 12.zip is reserved at the top of the data folder, while maps/12.zip
    // may be written.
    const Case cases[] = {
        {"HeroConfig_txtpkg.bytes", kTables, ""},
        {"SceneConfig_txtpkg.bytes", kTables, ""},
        {"LanguageConfig_txtpkg.bytes", kTables, ""},
        {"heroconfig_txtpkg.bytes", kTables, kNotATable},
        {"Unknown_txtpkg.bytes", kTables, kNotATable},
        {"Battle.lua", kTables, kNotATable},
        {"md5_list.txt", kTables, kNotATable},
        {"../HeroConfig_txtpkg.bytes", kTables, "\"..\" in path"},
        {"ResBundle/a_uipkg.assetBundle", kList, ""},
        {"ResIcon/h1_iconpkg.png", kArchive, ""},
        {"battledataset/readme.txt", kList, kReserved},
        {"battledata", kList, kReserved},
        {"battledata", kArchive, kReserved},
        {"battledata", kShipped, kReserved},
        {"BattleData.damaged-20261226", kArchive, kReserved},
        {"battledata.tmp-1", kList, kReserved},
        {".battledata.tmp-Ab12Cd", kList, "a hidden name"},
        {"ResBundle/.unzip-x/a", kArchive, "a hidden name"},
        {"settings.txt.damaged", kList, kReserved},
        {"tencards.log.1", kArchive, kReserved},
        {"analytics.jsonl", kList, kReserved},
        {"history.dat", kList, kReserved},
        {"History.dat.damaged-1798000000", kList, kReserved},
        {"videos.dat", kList, kReserved},
        {"daily.dat", kArchive, kReserved},
        {"run.dat", kArchive, kReserved},
        {"Daily.dat.damaged-1798000000", kList, kReserved},
        {"tencards.lock", kArchive, kReserved},
        {"Version/ResourceData.bytes", kList, kReserved},
        {"Version/ResourceData.bytes", kArchive, kReserved},
        {"Version/ResourceData.bytes", kShipped, ""},
        {"Version/ResourceData.bytes.gz", kShipped, kReserved},
        {"version/clientresversion.txt", kShipped, kReserved},
        {"Version/other.bytes", kList, ""},
        {"ResTxt/HeroConfig_txtpkg.bytes", kList, kTablesOnly},
        {"RESTXT/HeroConfig_txtpkg.bytes", kArchive, kTablesOnly},
        {"ResTxt/md5_list.txt", kArchive, kReserved},
        {"ResTxt", kArchive, kTablesOnly},
        {"Resource.zip", kList, kReserved},
        {"12.zip", kArchive, kReserved},
        {"maps/12.zip", kArchive, ""},
        {"/etc/passwd", kList, "absolute path"},
    };
    for (const Case& c : cases) {
        const std::string why = game::WhyNotInstallable(c.name, c.route);
        // An allowed name needs the exact comparison. HasSubstr with an empty string matches any
        // text, so a name refused by mistake would still pass.
        if (c.refusal[0] == '\0')
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_THAT(why, HasSubstr(c.refusal)) << c.name;
    }
}

class UpdateFileTest : public updatetest::UpdateFixture {};

TEST_F(UpdateFileTest, WritesStayInsideTheDataFolderAndFollowNoLink) {
    std::string error;
    EXPECT_TRUE(game::WriteUpdateFile(DataFile("Version/a.txt"), "a", error)) << error;
    EXPECT_EQ(updatetest::ReadFile(Data() / "Version/a.txt"), "a");

    EXPECT_FALSE(game::WriteUpdateFile((home.Path() / "elsewhere.txt").string(), "x", error));
    EXPECT_THAT(error, HasSubstr("outside the data folder"));

    updatetest::TempFolder outside;
    outside.Write("target.txt", "outside");
    std::filesystem::create_symlink(outside.Path() / "target.txt", Data() / "file-link");
    std::filesystem::create_directory_symlink(outside.Path(), Data() / "folder-link");
    // The three names put the link at the end of the path, in front of a file that exists, and in
    // front of a file that does not exist yet. A check of the last path part alone would miss the
    // second and third.
    for (const char* name : {"file-link", "folder-link/target.txt", "folder-link/new.txt"}) {
        EXPECT_FALSE(game::WriteUpdateFile(DataFile(name), "x", error)) << name;
        EXPECT_THAT(error, HasSubstr("is a symbolic link")) << name;
        std::string read;
        EXPECT_FALSE(game::ReadUpdateFile(DataFile(name), read, error)) << name;
    }
    // The list of names would reveal a new.txt created through the folder link, and the content
    // check after it would reveal a target.txt overwritten through either link.
    EXPECT_EQ(updatetest::FilesUnder(outside.Path()), (std::set<std::string>{"target.txt"}));
    EXPECT_EQ(updatetest::ReadFile(outside.Path() / "target.txt"), "outside");
}

}  // namespace
