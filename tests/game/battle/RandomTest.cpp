/*
 * Pins down the sequences MersenneTwister and BattleFuncion give for a seed, and the bounds of
 * their range calls. The generator is compared with fixed results, with std::mt19937 and with a
 * second copy of itself, and BattleFuncion with a generator given the same seed. Both sides must
 * take the same number of draws, since one extra draw shifts all later values. BattleFuncion's
 * generator is shared state, so its tests set a seed first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "game/battle/BattleFuncion.h"
#include "game/battle/MersenneTwister.h"

namespace {

using game::BattleFuncion;
using game::MersenneTwister;

TEST(MersenneTwister, SeededWith5489ItGivesTheKnownResults) {
    MersenneTwister mt(5489);
    EXPECT_EQ(mt.rand(), 46662977u);
    EXPECT_EQ(mt.rand(), 1228475205u);
    EXPECT_EQ(mt.rand(), 930876788u);
    // Drops results 4 to 624. The 625th is the first value the standard mt19937 gives for seed
    // 5489.
    for (int i = 4; i < 625; ++i)
        mt.rand();
    EXPECT_EQ(mt.rand(), 3499211612u) << "the 625th";
}

TEST(MersenneTwister, AfterTheFirst624ResultsItRunsAsTheTextbookGenerator) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        MersenneTwister mt(seed);
        for (int i = 0; i < 624; ++i)
            mt.rand();
        std::mt19937 textbook(seed);
        // 2000 results take more than three refills of the 624-word state.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(mt.rand(), textbook()) << "seed " << seed << " result " << 625 + i;
    }
}

TEST(MersenneTwister, InitStartsTheSequenceAgain) {
    MersenneTwister mt(77);
    std::vector<std::uint32_t> first;
    // 700 goes past the first 624 results, so init must reset the place in the sequence as well as
    // the state.
    for (int i = 0; i < 700; ++i)
        first.push_back(mt.rand());
    mt.init(77);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(mt.rand(), first[i]) << i;
}

TEST(MersenneTwister, RangesIncludeBothEndsInEitherOrder) {
    struct Case {
        std::uint32_t a;
        std::uint32_t b;
    };
    for (const Case& c : std::vector<Case>{{3, 5}, {5, 3}, {0, 0}, {7, 7}}) {
        MersenneTwister mt(9);
        MersenneTwister raw(9);
        const std::uint32_t lo = std::min(c.a, c.b);
        // For 5 and 3, lo is 3 and span is 3, giving 3 to 5.
        const std::uint32_t span = std::max(c.a, c.b) - lo + 1;
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(mt.rand(c.a, c.b), lo + raw.rand() % span) << c.a << ".." << c.b;
    }
    // The whole 32-bit range is every result, not a division by zero.
    MersenneTwister full(11);
    // Here max - min + 1 wraps to 0 in 32 bits, so the formula above can't serve.
    MersenneTwister raw(11);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(full.rand(0u, 0xFFFFFFFFu), raw.rand());
    // A modulus of 0 gives 0 and still takes its draw.
    MersenneTwister zero(12);
    MersenneTwister raw12(12);
    EXPECT_EQ(zero.rand(0u), 0u);
    raw12.rand();
    EXPECT_EQ(zero.rand(10u), raw12.rand() % 10u);
}

TEST(BattleFuncion, GetRandomStaysWithinBothBoundsAndReachesThem) {
    struct Case {
        std::int32_t min;
        std::int32_t max;
        std::int32_t lo;
        std::int32_t hi;
    };
    const std::vector<Case> cases = {
        {0, 100, 0, 100}, {-40, 40, -40, 40}, {5, 3, 3, 5},
        {-3, -5, -5, -3}, {5, -3, -3, 5},     {0, 1, 0, 1},
    };
    BattleFuncion::SetRandomSeed(4242);
    for (const Case& c : cases) {
        std::set<std::int32_t> seen;
        for (int i = 0; i < 5000; ++i) {
            const std::int32_t v = BattleFuncion::GetRandom(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // Values are known to be in bounds, so a full count, such as 101 for 0 to 100, proves that
        // each one was drawn.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = BattleFuncion::GetRandom(INT_MIN, INT_MAX);
        ASSERT_GE(v, INT_MIN);
        ASSERT_LE(v, INT_MAX);
    }
}

TEST(BattleFuncion, DrawsFollowTheSeededGenerator) {
    constexpr std::int32_t kSeed = 1234;
    BattleFuncion::SetRandomSeed(kSeed);
    MersenneTwister mt(kSeed);
    for (int i = 0; i < 300; ++i) {
        // The modulus is max - min + 1: 81 for -40 to 40, 9901 for 100 to 10000 and 101 for a
        // percentage of 0 to 100. A raw result of 100 would give -40 + 19 = -21 in the first case.
        switch (i % 4) {
            case 0:
                ASSERT_EQ(BattleFuncion::GetRandom(-40, 40),
                          -40 + static_cast<std::int32_t>(mt.rand() % 81));
                break;
            case 1:
                ASSERT_EQ(BattleFuncion::GetRandom(100, 10000),
                          100 + static_cast<std::int32_t>(mt.rand() % 9901));
                break;
            case 2:
                ASSERT_EQ(BattleFuncion::GetRandomPCT(),
                          static_cast<std::int32_t>(mt.rand() % 101));
                break;
            case 3:
                // Equal bounds take no draw.
                ASSERT_EQ(BattleFuncion::GetRandom(5, 5), 5);
                break;
        }
    }
}

TEST(BattleFuncion, ReseedingRepeatsTheSequence) {
    std::vector<std::int32_t> first;
    BattleFuncion::SetRandomSeed(-7);
    for (int i = 0; i < 700; ++i)
        first.push_back(BattleFuncion::GetRandom(0, 1000));
    BattleFuncion::SetRandomSeed(-7);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(BattleFuncion::GetRandom(0, 1000), first[i]) << i;
}

}  // namespace
