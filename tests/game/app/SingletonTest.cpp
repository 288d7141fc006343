/*
 * Checks that the singleton base creates one object on first use, refuses a second direct
 * construction and survives a race between threads. Each test resets the instance when it ends, so
 * the next begins without one.
 */
#include "game/app/Singleton.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Lonely : public game::Singleton<Lonely> {
  public:
    int value = 0;
};

class SingletonTest : public ::testing::Test {
  protected:
    void TearDown() override { Lonely::ResetInstance(); }
};

TEST_F(SingletonTest, InstanceIsCreatedOnceAndReused) {
    Lonely& first = Lonely::Instance();
    first.value = 7;
    EXPECT_EQ(&Lonely::Instance(), &first);
    EXPECT_EQ(Lonely::Instance().value, 7);
}

TEST_F(SingletonTest, DirectConstructionAfterInstanceFailsWithGuardMessage) {
    Lonely::Instance();
    try {
        Lonely second;
        FAIL() << "second construction passed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "You have tried to create a new singleton class where you should have "
                     "instanced it. Replace your \"new class()\" with \"class.Instance\"");
    }
    // The failed construction must not disturb the instance that already exists.
    EXPECT_TRUE(Lonely::HasInstance());
}

TEST_F(SingletonTest, RacingFirstReadsCreateOneObject) {
    std::vector<Lonely*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Each thread writes only its own slot and the vector never grows meanwhile, so the
        // results need no lock; the joins come before any read.
        threads.emplace_back([&seen, i] { seen[i] = &Lonely::Instance(); });
    }
    for (auto& t : threads)
        t.join();
    for (auto* p : seen)
        EXPECT_EQ(p, seen[0]);
}

}  // namespace
