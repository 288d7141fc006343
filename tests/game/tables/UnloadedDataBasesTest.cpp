/*
 * Checks the loaders that hold a decoded table and answer lookups by id. Each test builds a table
 * in memory, serializes it with ThriftSerialize, feeds the bytes to ParseData and then questions
 * GetConfig. List-based loaders share one typed test, a separate test compares lookups with a
 * plain search over awkward id sets, and the map-based skill loader has its own. Cut supplies the
 * damaged input for checking that a failed ParseData keeps the earlier table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/tables/SkillBaseDataBase.h"
#include "game/tables/ThriftSerialize.h"
#include "game/tables/UnloadedDataBases.h"

namespace {

using game::ThriftSerialize;

// The first half of a blob: the decoder runs out of bytes inside the row list.
std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)};
}

template <class Loader>
struct ListLoader : ::testing::Test {};

using ListLoaders =
    ::testing::Types<game::BuffDataBase, game::ConstDataBase, game::ItemDataBase,
                     game::LevelDataBase, game::LimitDataBase, game::MapDataBase,
                     game::NameDataBase, game::SkillDataBase, game::WeaponSuitDataBase>;
TYPED_TEST_SUITE(ListLoader, ListLoaders);

TYPED_TEST(ListLoader, DecodesItsTableAndFindsTheFirstRowOfAnId) {
    using Loader = TypeParam;
    // The suite lists only loaders, so the table type is taken from the loader's own member.
    decltype(Loader::m_Data) table;
    // Id 7 occurs twice. Comparing addresses with row 0 below proves that the first one is found,
    // which comparing ids could not.
    for (std::int32_t id : {7, 9, 7}) {
        typename Loader::Row row;
        row.__set_id(id);
        table.Data.push_back(row);
    }
    const std::vector<std::uint8_t> bytes = ThriftSerialize::Serialize(table);

    Loader loader;
    EXPECT_FALSE(loader.IsLoaded());
    loader.ParseData(bytes);
    ASSERT_TRUE(loader.IsLoaded());
    ASSERT_EQ(loader.m_Data.Data.size(), 3u);
    EXPECT_EQ(loader.GetConfig(7), &loader.m_Data.Data[0]);
    ASSERT_NE(loader.GetConfig(9), nullptr);
    EXPECT_EQ(loader.GetConfig(9)->id, 9);
    EXPECT_EQ(loader.GetConfig(8), nullptr);

    // A broken blob throws and leaves the table held before.
    EXPECT_ANY_THROW(loader.ParseData(Cut(bytes)));
    // The size is still 3, so the failed decode did not clear or partly overwrite the held table.
    EXPECT_EQ(loader.m_Data.Data.size(), 3u);
}

// Lookups answer as a search of the rows in table order would, however the ids spread, and
// still after the rows are replaced behind the loader's back.
TEST(RowLookup, FindsTheFirstRowOfAnIdHoweverTheIdsSpread) {
    using Loader = game::ItemDataBase;
    // The sets cover dense, repeated, negative and far-apart ids, and none. In the fifth, the span
    // from -2000000000 to 2000000000 is 4000000000, more than a signed 32-bit integer can hold.
    const std::vector<std::vector<std::int32_t>> cases = {
        {1, 2, 3, 4},    {300, 7, 300, 9, 7},          {-5, 0, -5, 12},
        {1, 2000000000}, {-2000000000, 2000000000, 3}, {},
    };
    for (const std::vector<std::int32_t>& ids : cases) {
        decltype(Loader::m_Data) table;
        for (std::int32_t id : ids) {
            Loader::Row row;
            row.__set_id(id);
            table.Data.push_back(row);
        }
        Loader loader;
        loader.ParseData(ThriftSerialize::Serialize(table));
        // This refers to the loader's own vector, so it also sees the rows replaced further down.
        const auto& rows = loader.m_Data.Data;
        auto searched = [&rows](std::int32_t id) -> const Loader::Row* {
            for (const auto& row : rows)
                if (row.id == id)
                    return &row;
            return nullptr;
        };
        std::vector<std::int32_t> asked = ids;
        for (std::int32_t id : ids) {
            // Neighbours probe the gaps and both ends: for {1, 2, 3, 4} the ids 0 and 5 must give
            // null. The largest id used leaves room for adding one without overflow.
            asked.push_back(id - 1);
            asked.push_back(id + 1);
        }
        asked.push_back(8);
        for (std::int32_t id : asked)
            EXPECT_EQ(loader.GetConfig(id), searched(id)) << "id " << id;

        // Rows put in place directly, as a test or a tool may, are found too.
        loader.m_Data.Data.clear();
        Loader::Row moved;
        // For {1, 2, 3, 4} this gives id 2, which used to be at index 1 and is now at index 0, so
        // a position remembered from before would be wrong.
        moved.__set_id(ids.empty() ? 8 : ids.front() + 1);
        loader.m_Data.Data.push_back(moved);
        EXPECT_EQ(loader.GetConfig(moved.id), &rows.front());
        if (!ids.empty()) {
            EXPECT_EQ(loader.GetConfig(ids.front()), nullptr);
        }
    }
}

TEST(SkillBaseLoader, LooksRowsUpInItsMap) {
    game::Common::Config::Table::SkillBaseConfigTable table;
    std::map<std::int32_t, game::Common::Config::SkillBaseConfig> rows;
    for (std::int32_t key : {3, 11}) {
        game::Common::Config::SkillBaseConfig row;
        // The row id equals its map key, and the icon text carries the key, so a lookup returning
        // the wrong row would show.
        row.__set_id(key);
        row.__set_skillIcon("icon" + std::to_string(key));
        rows[key] = row;
    }
    table.__set_skillBaseConfigMap(rows);
    const std::vector<std::uint8_t> bytes = ThriftSerialize::Serialize(table);

    game::SkillBaseDataBase loader;
    EXPECT_FALSE(loader.IsLoaded());
    loader.ParseData(bytes);
    ASSERT_TRUE(loader.IsLoaded());
    ASSERT_NE(loader.GetConfig(11), nullptr);
    EXPECT_EQ(loader.GetConfig(11)->skillIcon, "icon11");
    EXPECT_EQ(loader.GetConfig(4), nullptr);

    EXPECT_ANY_THROW(loader.ParseData(Cut(bytes)));
    EXPECT_EQ(loader.m_Data.skillBaseConfigMap.size(), 2u);
}

}  // namespace
