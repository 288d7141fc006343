/*
 * Publishes an update folder from the project's content and a few made-up resources, then reads it
 * back with the game's own update code. That ties the publisher to the rules the game applies:
 * install gate, MD5 lists, table check and archive extraction. The other tests cover publishing
 * without a version, input the game would refuse and an output folder already in use. A refused
 * publish must report errors and leave the output as it was.
 */
#include "tools/publish/Publisher.h"

#include "game/update/Gzip.h"
#include "game/update/InstallGate.h"
#include "game/update/Md5.h"
#include "game/update/TableCheck.h"
#include "game/update/UpdateLimits.h"
#include "game/update/VersionList.h"
#include "game/update/ZipExtract.h"
#include "tests/engine/resources/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::TempFolder;

// Binary mode keeps the bytes exact for the MD5 checks. A file that cannot be opened reads as an
// empty string, so a missing file shows up as a failed comparison and not as an exception.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PublisherTest : public ::testing::Test {
  protected:
    // Without the environment variable the content folder is looked for relative to the working
    // directory.
    PublisherTest() {
        const char* source = std::getenv("TC_TEST_SOURCE_DIR");
        content = source ? std::string(source) + "/content" : "content";
    }

    // Resources and output both lie in the temporary home, and neither folder is created here. The
    // default version 0 asks for no archive.
    publish::PublishOptions Options(int version = 0) const {
        return {content, (home.Path() / "resources").string(), version,
                (home.Path() / "update").string()};
    }

    TempFolder home;
    std::string content;
};

// What is published is what the game's update accepts: every name passes its install gate,
// every MD5 matches and the tables pass its table check.
TEST_F(PublisherTest, PublishesWhatTheUpdateAccepts) {
    home.Write("resources/ResIcon/a_iconpkg.png", "icon");
    home.Write("resources/ResBundle/b_uipkg.assetBundle", std::string(5000, 'b'));
    const publish::PublishResult result = publish::Publish(Options(3));
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const fs::path out = home.Path() / "update";
    // The order matters to this check: each index follows the files it names, so md5_list.txt
    // comes after the tables, ResourceData.bytes.gz after the packed resources and version.txt
    // after 3.zip.
    EXPECT_THAT(result.written,
                ElementsAre("HeroConfig_txtpkg.bytes", "LanguageConfig_txtpkg.bytes",
                            "SceneConfig_txtpkg.bytes", "md5_list.txt",
                            "ResBundle/b_uipkg.assetBundle.gz", "ResIcon/a_iconpkg.png.gz",
                            "Version/ResourceData.bytes.gz", "3.zip", "version.txt"));

    // The tables are gathered while their names and MD5s are checked, because the table check
    // looks at the whole set at once.
    std::map<std::string, std::string> tables;
    for (const auto& [name, md5] : game::ReadVersionMap(Read(out / "md5_list.txt"))) {
        // The gate answers with the reason for a refusal, so an empty text means the name is
        // accepted on that route.
        EXPECT_EQ(game::WhyNotInstallable(name, game::EUpdateRoute::Tables), "") << name;
        tables[name] = Read(out / name);
        EXPECT_EQ(game::Md5Hex(tables[name]), md5) << name;
    }
    EXPECT_EQ(tables.size(), 3u);
    EXPECT_THAT(game::TableSetProblems(tables, std::nullopt), ::testing::IsEmpty());

    const std::string list =
        game::Gunzip(Read(out / "Version/ResourceData.bytes.gz"), std::size_t{1} << 20);
    const game::VersionMap resources = game::ReadVersionMap(list);
    EXPECT_EQ(resources.size(), 2u);
    for (const auto& [name, md5] : resources) {
        EXPECT_EQ(game::WhyNotInstallable(name, game::EUpdateRoute::ResourceList), "") << name;
        // A listed name such as ResIcon/a_iconpkg.png is published as ResIcon/a_iconpkg.png.gz,
        // and its MD5 is that of the unpacked bytes.
        EXPECT_EQ(game::Md5Hex(game::Gunzip(Read(out / (name + ".gz")), 1 << 20)), md5) << name;
    }

    const auto version = nlohmann::json::parse(Read(out / "version.txt"));
    EXPECT_EQ(version["ret"], 0);
    EXPECT_EQ(version["version"], 3);
    EXPECT_EQ(version["url"], "3.zip");
    // The archive has a route of its own through the gate, so the same two resources are checked a
    // second time by unpacking them.
    const auto installed =
        game::ExtractZip((out / "3.zip").string(), (home.Path() / "unpacked").string(), {},
                         game::EUpdateRoute::Archive);
    EXPECT_THAT(installed, ElementsAre("ResBundle/b_uipkg.assetBundle", "ResIcon/a_iconpkg.png"));
    EXPECT_EQ(Read(home.Path() / "unpacked/ResIcon/a_iconpkg.png"), "icon");
}

// Version 0 still writes a version.txt, so a client gets a proper answer, but one without a "url"
// entry.
TEST_F(PublisherTest, WithoutAVersionThereIsNoArchive) {
    home.Write("resources/a.txt", "a");
    const publish::PublishResult result = publish::Publish(Options());
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    EXPECT_EQ(Read(home.Path() / "update/version.txt"), R"({"ret":0,"version":0})");
    EXPECT_FALSE(fs::exists(home.Path() / "update/0.zip"));
}

TEST_F(PublisherTest, WhatTheGameWouldRefuseIsNotPublished) {
    struct Case {
        const char* what;
        const char* resource;
        std::string tableLine;
        const char* error;
    };
    // The first three cases are refused for the name of the resource; the last has a harmless
    // resource and a table that does not compile.
    const Case cases[] = {
        {"the save", "battledata", "", "the game would refuse \"battledata\""},
        {"a game table", "ResTxt/HeroConfig_txtpkg.bytes", "",
         "game tables come only through the table list"},
        {"the resource list", "Version/ResourceData.bytes", "", "a file of the player"},
        {"a broken table row", "a.txt", "skill_type = 42\n", "monster type 42 is outside 0 to 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one home, so it is emptied to keep an earlier resource or content copy
        // from causing the next case's error.
        fs::remove_all(home.Path());
        fs::create_directories(home.Path());
        home.Write(std::string("resources/") + c.resource, "x");
        publish::PublishOptions options = Options(1);
        if (!c.tableLine.empty()) {
            // The row is broken in a copy, which leaves the project's own content untouched for
            // the other tests.
            fs::copy(content, home.Path() / "content", fs::copy_options::recursive);
            const fs::path monsters = home.Path() / "content/tables/monsters.txt";
            std::string text = Read(monsters);
            // The line goes right behind the line holding "[601]", so it becomes the first field
            // of that row. This relies on monsters.txt having a row 601.
            text.insert(text.find('\n', text.find("[601]")) + 1, c.tableLine);
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before Publish reads it.
            std::ofstream(monsters, std::ios::binary) << text;
            options.content = (home.Path() / "content").string();
        }
        const publish::PublishResult result = publish::Publish(options);
        ASSERT_FALSE(result.Ok());
        // The expected text may be in the first or the last error, so both are searched; a single
        // error is not joined to itself.
        EXPECT_THAT(result.errors.front() + (result.errors.size() > 1 ? result.errors.back() : ""),
                    HasSubstr(c.error));
        // Even where just one resource is at fault, the valid tables are not written either:
        // everything is checked before the output folder is created.
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(fs::exists(home.Path() / "update"));
    }
}

TEST_F(PublisherTest, AFolderThatIsNotEmptyIsLeftAlone) {
    home.Write("update/old.txt", "old");
    publish::PublishOptions options = Options();
    // No resources folder exists in this test, so the option is cleared to let the occupied output
    // folder be the first error.
    options.resources.clear();
    const publish::PublishResult result = publish::Publish(options);
    ASSERT_FALSE(result.Ok());
    EXPECT_THAT(result.errors.front(), HasSubstr("the folder is not empty"));
    EXPECT_EQ(Read(home.Path() / "update/old.txt"), "old");
}

}  // namespace
