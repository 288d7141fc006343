#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "game/battle/DelayAction.h"

namespace {

using game::DelayAction;

// A capture that counts its own runs and lets its holder see when it is let go.
struct Counted {
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    // Makes the capture too big for the action's own room.
    std::array<char, 64> padding{};
};

// Small and large captures alike: moved actions run once where they end up, and every capture
// is let go whether the action ran, was moved from, overwritten or dropped unrun.
TEST(DelayAction, RunsWhereMovedAndLetsEveryCaptureGo) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "kept apart" : "kept inside");
        const auto runs = std::make_shared<int>(0);
        auto make = [&] {
            if (large) {
                Counted counted;
                counted.runs = runs;
                return DelayAction([counted] { ++*counted.runs; });
            }
            return DelayAction([runs] { ++*runs; });
        };
        {
            std::vector<DelayAction> queue;
            for (int i = 0; i < 20; ++i)
                queue.push_back(make());
            // Taking one out from the middle moves the rest along, as the delay queue does.
            DelayAction taken = std::move(queue[3]);
            queue.erase(queue.begin() + 3);
            ASSERT_TRUE(queue.front());
            taken();
            EXPECT_EQ(*runs, 1);
            DelayAction overwritten = make();
            overwritten = std::move(queue.back());
            queue.pop_back();
            overwritten();
            EXPECT_EQ(*runs, 2);
        }
        EXPECT_EQ(runs.use_count(), 1) << "a capture outlived its action";
    }
}

TEST(DelayAction, AnEmptyOneIsFalse) {
    DelayAction none;
    EXPECT_FALSE(none);
    DelayAction some([] {});
    EXPECT_TRUE(some);
    none = std::move(some);
    EXPECT_TRUE(none);
    // The delay queue leaves moved-from actions behind; they must hold nothing to run.
    EXPECT_FALSE(some);
}

}  // namespace
