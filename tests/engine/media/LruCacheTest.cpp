/*
 * Tests a cache bounded by both entry count and total cost, including which entries leave first,
 * how a key is replaced and when evicted values are released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/LruCache.h"

namespace eng {
namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsedBeyondCountOrCost) {
    LruCache<std::string, int> cache(3, 100);
    cache.Insert("a", 1, 10);
    cache.Insert("b", 2, 10);
    cache.Insert("c", 3, 10);
    ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
    cache.Insert("d", 4, 10);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(cache.Size(), 3u);

    // The finds above left the order c, d, a. Adding 85 to 30 makes 115, so c and then d go,
    // leaving 95; with b that makes three evictions.
    cache.Insert("big", 5, 85);  // over the cost budget: old entries go until it fits
    EXPECT_EQ(cache.TotalCost(), 95u);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_NE(cache.Find("big"), nullptr);
    EXPECT_EQ(cache.Evictions(), 3u);
}

TEST(LruCache, KeepsAnOversizedNewEntryAndReplacesByKey) {
    LruCache<int, std::string> cache(10, 50);
    cache.Insert(1, "one", 10);
    // The older entry is evicted, but the new one stays although it alone is over the budget of
    // 50.
    cache.Insert(2, "huge", 500);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find(2), "huge");
    cache.Insert(2, "small", 5);
    EXPECT_EQ(cache.TotalCost(), 5u);
    EXPECT_EQ(*cache.Find(2), "small");
}

TEST(LruCache, ReleasesEvictedValues) {
    auto counter = std::make_shared<int>(0);
    {
        LruCache<int, std::shared_ptr<int>> cache(1, 100);
        cache.Insert(1, counter, 1);
        EXPECT_EQ(counter.use_count(), 2);
        // With room for one entry this pushes out the first, whose share of the counter must be
        // dropped at once.
        cache.Insert(2, nullptr, 1);
        EXPECT_EQ(counter.use_count(), 1);
        cache.Insert(3, counter, 1);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
}  // namespace eng
