/*
 * Exercises the data manager that decodes the hero, language and scene tables and answers lookups
 * by id. Tables reach it in two ways: LoadAllData() requests them from the resource layer, which
 * delivers on the next Frame(), or a test hands bytes straight to ParseTable(). The tests follow
 * completion, which needs three distinct tables, then the failure records, and last the lists and
 * lookups over decoded rows. The manager is a singleton, so the fixture resets it around each
 * test, and loops that replay a scenario call Restart() first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/resources/FilePath.h"
#include "game/tables/DataManager.h"
#include "game/tables/TextIds.h"
#include "game/tables/ThriftSerialize.h"
#include "tests/game/tables/DataFixture.h"
#include "tests/game/tables/TestTables.h"

namespace {

using game::DataManager;
using game::ETXT_NAME;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_tables::Entities;
using testing_tables::Text;
using Bytes = std::vector<std::uint8_t>;

// Reduces rows to their ids, keeping order and repeats, so that a list can be compared with
// ElementsAre(). The pointers must not be null.
std::vector<std::int32_t> Ids(const std::vector<const game::HeroConfig*>& rows) {
    std::vector<std::int32_t> ids;
    for (const auto* row : rows)
        ids.push_back(row->id);
    return ids;
}

// The ids may repeat or be out of order; the rows are written just as given.
Bytes HeroBlob(const std::vector<std::int32_t>& ids) {
    game::HeroConfigTable table;
    table.__set_Data(Entities(ids));
    return game::ThriftSerialize::Serialize(table);
}

Bytes LanguageBlob() {
    game::LanguageConfigTable table;
    table.__set_Data({Text(1000, {"设置", "設置", "Settings"})});
    return game::ThriftSerialize::Serialize(table);
}

// One row with two monster ids, which gives the blob a nested list near its end for the truncation
// case to cut into.
Bytes SceneBlob() {
    game::SceneConfig row;
    row.__set_id(1);
    row.__set_monster_ids({600, 601});
    game::SceneConfigTable table;
    table.__set_Data({row});
    return game::ThriftSerialize::Serialize(table);
}

// Adds blob files under the temporary asset folder and a counter of completion calls to the shared
// data fixture.
class DataManagerTest : public testing_tables::DataFixture {
  protected:
    // Puts the three table blobs where the resource layer looks for them.
    void WriteTables(const Bytes& hero, const Bytes& language, const Bytes& scene) {
        assets.Write("ResTxt/HeroConfig_txtpkg.bytes", hero);
        assets.Write("ResTxt/LanguageConfig_txtpkg.bytes", language);
        assets.Write("ResTxt/SceneConfig_txtpkg.bytes", scene);
    }
    // Builds a completion callback that checks it is given no value and counts the call. It
    // captures this fixture, so it must not run after the test is over.
    DataManager::LoadAllDataCallBack CountingDone() {
        return DataManager::LoadAllDataCallBack::Closure([this](const std::any& param) {
            EXPECT_FALSE(param.has_value());
            ++doneCalls;
        });
    }
    int doneCalls = 0;
};

TEST_F(DataManagerTest, ShippedTablesLoadThroughTheResourceLayer) {
    // Replaces the temporary asset folder, which the fixture had set as root, with the folder of
    // real assets. This must come before LoadAllData(), whose requests are answered from the root.
    eng::ResourceStore::Main().SetRoot(TC_TEST_ASSET_DIR);
    eng::LogCapture log;
    Data().LoadAllData(CountingDone());
    EXPECT_EQ(doneCalls, 0) << "tables are delivered by the loader's tick, not at once";
    Frame();

    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(Data().LoadCount(), 3);
    EXPECT_TRUE(Data().LoadFailures().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // What a new player needs, and every text the game asks for by id.
    ASSERT_NE(Data().GetHeroConfig(1), nullptr);
    // The ASSERT before this line guards the dereference: a missing row ends the test instead of
    // crashing it.
    EXPECT_FALSE(Data().GetHeroConfig(1)->att_value.empty());
    EXPECT_NE(Data().GetSkillConfig(100), nullptr);
    EXPECT_NE(Data().GetHeroConfig(301), nullptr);
    EXPECT_NE(Data().GetSceneConfig(301), nullptr);
    for (std::int32_t id : game::TextIds::kAll)
        EXPECT_NE(Data().GetLanguageConfig(id), nullptr) << "text " << id;
    // The private data folder is ready for the save file.
    EXPECT_TRUE(std::filesystem::is_directory(game::FilePath::GetDataFilePath("", false)));
}

// Completion must depend on which tables have arrived, not on how many deliveries there were or in
// what order they came.
TEST_F(DataManagerTest, CompletionFiresOnceAfterTheThirdDistinctTableInAnyOrder) {
    // The enum value is used as the index into this array, so the blobs must stay in the order
    // hero, language, scene.
    const std::array<Bytes, 3> blobs{HeroBlob({1}), LanguageBlob(), SceneBlob()};
    // next_permutation() stops after the last ordering, so the array must start in ascending order
    // for the loop to visit all 3! = 6 orders.
    std::array<ETXT_NAME, 3> order{ETXT_NAME::HeroConfig, ETXT_NAME::LanguageConfig,
                                   ETXT_NAME::SceneConfig};
    do {
        // Load count and callback live in the singleton, so each order needs a new one; otherwise
        // the second round would start with three tables already counted.
        Restart();
        WriteTables(blobs[0], blobs[1], blobs[2]);
        doneCalls = 0;
        // Registers the callback before any table is parsed. The files it requests wait for
        // Frame(), which leaves room for the direct ParseTable() calls in between.
        Data().LoadAllData(CountingDone());

        Data().ParseTable(order[0], blobs[static_cast<int>(order[0])]);
        // The same table again does not stand in for a missing one.
        Data().ParseTable(order[0], blobs[static_cast<int>(order[0])]);
        Data().ParseTable(order[1], blobs[static_cast<int>(order[1])]);
        EXPECT_EQ(doneCalls, 0);
        Data().ParseTable(order[2], blobs[static_cast<int>(order[2])]);
        EXPECT_EQ(doneCalls, 1);
        // The loader then delivers all three once more; nothing fires again.
        Frame();
        EXPECT_EQ(doneCalls, 1);
        // Four direct parses and three deliveries make seven decodes, yet the count stays at three
        // because a table counts once.
        EXPECT_EQ(Data().LoadCount(), 3);
    } while (std::next_permutation(order.begin(), order.end()));
}

// The two good tables must still load and be usable when the scene table fails, while the
// completion callback stays silent.
TEST_F(DataManagerTest, ATableThatCannotBeLoadedIsLoggedAndRecordedAndBlocksCompletion) {
    struct Case {
        const char* name;
        bool writeScene;
        Bytes scene;
        const char* reason;
    };
    Bytes truncated = SceneBlob();
    // Removing the last three bytes makes the decoder reach the end of the data before the table
    // is closed.
    truncated.resize(truncated.size() - 3);
    const std::vector<Case> cases = {
        {"missing file", false, {}, "the resource was not found"},
        {"truncated blob", true, truncated, "decoding failed: No more data to read"},
        {"empty blob", true, {}, "decoding failed: No more data to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Restart() keeps the temporary folders, so files from the previous case have to be
        // removed or they would be loaded again.
        std::filesystem::remove_all(assets.Path() / "ResTxt");
        assets.Write("ResTxt/HeroConfig_txtpkg.bytes", HeroBlob({1}));
        assets.Write("ResTxt/LanguageConfig_txtpkg.bytes", LanguageBlob());
        if (c.writeScene)
            assets.Write("ResTxt/SceneConfig_txtpkg.bytes", c.scene);
        doneCalls = 0;
        eng::LogCapture log;

        Data().LoadAllData(CountingDone());
        Frame();

        EXPECT_EQ(doneCalls, 0);
        // Hero and language count; the failed scene table does not.
        EXPECT_EQ(Data().LoadCount(), 2);
        ASSERT_EQ(Data().LoadFailures().size(), 1u);
        EXPECT_EQ(Data().LoadFailures()[0].name, "SceneConfig_txtpkg");
        EXPECT_THAT(Data().LoadFailures()[0].reason, ::testing::HasSubstr(c.reason));
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error,
                                          "Table SceneConfig_txtpkg could not be loaded: "));
        EXPECT_FALSE(Data().IsTableLoaded(ETXT_NAME::SceneConfig));
        EXPECT_NE(Data().GetHeroConfig(1), nullptr);
    }
}

// A decode must replace the table as a whole or not at all, so that a broken blob never leaves a
// mixture of old and new rows.
TEST_F(DataManagerTest, AFailedDecodeKeepsThePreviousTableWhole) {
    ASSERT_TRUE(Data().ParseTable(ETXT_NAME::HeroConfig, HeroBlob({1, 2})));
    // Two complete rows of another table, then the blob breaks off.
    Bytes broken = HeroBlob({7, 8, 9});
    broken.resize(broken.size() - 4);
    eng::LogCapture log;
    EXPECT_FALSE(Data().ParseTable(ETXT_NAME::HeroConfig, broken));
    // Row 7 was complete in the broken blob, so its absence shows that rows decoded before the
    // error are thrown away too. Row 2 belongs to the first table and must survive.
    EXPECT_EQ(Data().GetHeroConfig(7), nullptr);
    EXPECT_NE(Data().GetHeroConfig(2), nullptr);
}

TEST_F(DataManagerTest, ACallbackWithoutATableNameIsLoggedAndNotCounted) {
    eng::LogCapture log;
    // Three ways to lack a name: no value, an empty string and a value of another type.
    for (const game::CallbackParam& param :
         {game::CallbackParam{}, game::CallbackParam{std::string()}, game::CallbackParam{5}}) {
        Data().LoadTxtCallBack(1, param);
    }
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>(3, "Load txtname is null!"));
    EXPECT_EQ(Data().LoadCount(), 0);
    // Each bad callback leaves a failure record although no table can be named for it.
    EXPECT_EQ(Data().LoadFailures().size(), 3u);
}

// The ids sit on both sides of each limit: heroes end at 99, skills run from 100 to 199 and stages
// from 300 to 399. Ids 200 and 400 appear in none of the three lists, and the repeated id 2 is
// listed twice.
TEST_F(DataManagerTest, FilteredListsKeepTableOrderWithinTheirIdRanges) {
    Data().ParseTable(ETXT_NAME::HeroConfig,
                      HeroBlob({1, 2, 99, 100, 150, 199, 200, 300, 399, 400, 2}));
    EXPECT_THAT(Ids(Data().GetHeroConfigList()), ElementsAre(1, 2, 99, 2));
    EXPECT_THAT(Ids(Data().GetSkillConfigList()), ElementsAre(100, 150, 199));
    EXPECT_THAT(Ids(Data().GetStageConfigList()), ElementsAre(300, 399));
    // The full list is unfiltered, so all eleven rows count, the repeated one included.
    EXPECT_EQ(Data().GetAllConfigList().size(), 11u);
}

TEST_F(DataManagerTest, LookupsGiveTheFirstRowOfAnIdOrNone) {
    EXPECT_EQ(Data().GetHeroConfig(1), nullptr) << "before any table is loaded";
    EXPECT_EQ(Data().GetLanguageTable(), nullptr);

    // Two rows share id 5 and differ in skill type, so the value 1 found below proves that the
    // first one was returned.
    auto rows = Entities({5, 6, 5});
    rows[0].__set_skill_type(1);
    rows[2].__set_skill_type(2);
    testing_tables::InstallEntities(rows);
    ASSERT_NE(Data().GetHeroConfig(5), nullptr);
    EXPECT_EQ(Data().GetHeroConfig(5)->skill_type, 1);
    // Compares addresses: both getters give the same row, and the skill getter finds id 5 although
    // it lies outside the skill list's range.
    EXPECT_EQ(Data().GetSkillConfig(5), Data().GetHeroConfig(5));
    EXPECT_EQ(Data().GetHeroConfig(4), nullptr);
    // The full list is the table itself, so changes show in every lookup.
    Data().GetAllConfigList()[1].__set_name("changed");
    EXPECT_EQ(Data().GetHeroConfig(6)->name, "changed");
}

// The match is exact: another case or a missing suffix gives Max, the value for no table.
TEST_F(DataManagerTest, FindEnumNamesTheTableOfAResourceName) {
    const std::vector<std::pair<std::string, ETXT_NAME>> cases = {
        {"HeroConfig_txtpkg", ETXT_NAME::HeroConfig},
        {"LanguageConfig_txtpkg", ETXT_NAME::LanguageConfig},
        {"SceneConfig_txtpkg", ETXT_NAME::SceneConfig},
        {"heroconfig_txtpkg", ETXT_NAME::Max},
        {"HeroConfig", ETXT_NAME::Max},
        {"", ETXT_NAME::Max},
    };
    for (const auto& [name, table] : cases)
        EXPECT_EQ(DataManager::FindEnum(name), table) << name;
}

}  // namespace
