/*
 * Checks the seeded engine random and the install id kept in Settings. The two are tested together
 * because they must stay apart: the random sequence has to repeat for a given seed, while a new
 * install id must not depend on that seed.
 */
#include "engine/core/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/InstallId.h"
#include "engine/core/Settings.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

TEST(EngineRandom, IntRangeExcludesMaxAndCoversTheRest) {
    Random::InitState(7);
    struct Case {
        int min;
        int max;
    };
    // The last range runs from the smallest int to the largest. Its width, 4294967295, does not
    // fit an int, hence the long long arithmetic below.
    const Case cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-2147483647 - 1, 2147483647}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Only narrow ranges can be covered by 2000 draws: {-2, 2} must show exactly -2, -1, 0 and
        // 1.
        if (static_cast<long long>(c.max) - c.min <= 4) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
        }
    }
    // An empty or reversed range gives its lower argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(EngineRandom, SeedRepeatsTheSequence) {
    Random::InitState(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 1000000));
    Random::InitState(1234);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i)
        second.push_back(Random::Range(0, 1000000));
    EXPECT_EQ(first, second);
}

TEST(InstallIdTest, MadeOncePersistedAndRepairedWhenMalformed) {
    test::TempDir dir;
    const std::string file = dir.File("settings.txt");
    std::string id;
    {
        Settings s(file);
        id = InstallId::Get(s);
        EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
        EXPECT_EQ(InstallId::Get(s), id);
    }
    // A second store on the same path sees only what reached the file, so a match proves that the
    // id was saved.
    Settings reopened(file);
    EXPECT_EQ(InstallId::Get(reopened), id);

    reopened.SetString(InstallId::kSettingsKey, "not-an-id");
    const std::string repaired = InstallId::Get(reopened);
    EXPECT_THAT(repaired, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(repaired, id);
    // Seeding the engine random does not make two installs share an id.
    Random::InitState(1);
    // Both ids are made after seeding with 1 and with the key removed; if they were drawn from the
    // engine random they would be equal.
    reopened.DeleteKey(InstallId::kSettingsKey);
    const std::string a = InstallId::Get(reopened);
    reopened.DeleteKey(InstallId::kSettingsKey);
    Random::InitState(1);
    EXPECT_NE(InstallId::Get(reopened), a);
}

}  // namespace
}  // namespace eng
