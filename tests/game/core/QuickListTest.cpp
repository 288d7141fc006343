/*
 * Checks an array-backed list's growth, its order-keeping removal and the calls that keep or drop
 * its storage, with Capacity showing when the array changes.
 */
#include "game/core/QuickList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

using ::testing::ElementsAre;

TEST(QuickList, GrowsFromEightToAtLeast32ThenDoubles) {
    QuickList<int> list;
    EXPECT_EQ(list.Capacity(), 8);
    std::vector<int> capacities;
    for (int i = 0; i < 65; ++i) {
        list.Add(i);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // The 9th, 33rd and 65th items each find the array full, so 65 adds grow it three times.
    EXPECT_THAT(capacities, ElementsAre(8, 32, 64, 128));
    EXPECT_EQ(list.Count(), 65);
    EXPECT_EQ(list[64], 64);
}

TEST(QuickList, RemoveShiftsLaterItemsDownAndIgnoresWhatIsNotThere) {
    QuickList<int> list;
    for (int v : {1, 2, 3, 2, 4})
        list.Add(v);
    EXPECT_TRUE(list.Remove(2));
    EXPECT_THAT(list, ElementsAre(1, 3, 2, 4));
    EXPECT_FALSE(list.Remove(9));
    // Four items are left, so 4 is one past the end; it and -1 are ignored.
    list.RemoveAt(4);
    list.RemoveAt(-1);
    list.RemoveAt(0);
    EXPECT_THAT(list, ElementsAre(3, 2, 4));
}

TEST(QuickList, ClearKeepsStorageTrimAndReleaseDropIt) {
    QuickList<int> list;
    for (int i = 0; i < 10; ++i)
        list.Add(i);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 32);

    list.Add(5);
    list.Add(6);
    EXPECT_THAT(list.ToArray(), ElementsAre(5, 6));
    // ToArray cuts the storage down to the 2 items in use, so the next add has to grow it,
    // straight to 32.
    EXPECT_EQ(list.Capacity(), 2);
    list.Add(7);
    EXPECT_EQ(list.Capacity(), 32);

    list.Release();
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Count(), 0);
    list.Add(1);
    EXPECT_THAT(list, ElementsAre(1));
    list.RemoveAt(0);
    list.Trim();
    EXPECT_EQ(list.Capacity(), 0);
}

}  // namespace
}  // namespace game::testing
