/*
 * Pins down how an object pool creates, rents, takes back, shrinks and disposes objects. The pool
 * keeps ownership and hands out raw pointers; KeyOf turns a pointer into the key that give-backs
 * and status queries take. Widget numbers its instances in order of construction and records
 * disposals by that number, which lets a test tell which object was reused or dropped. These
 * records and the `notUsePool` switch are static and outlive any one pool, so the fixture puts
 * them back before each test.
 */
#include "game/core/ObjectPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace pooltest {

// Records resets and disposals; construction fails once `failAfter` objects exist.
struct Widget : game::IPooledObjSupporter {
    static inline int constructed = 0;
    // A negative value means no limit. With 3, the fourth constructor call throws.
    static inline int failAfter = -1;
    static inline std::vector<int> disposed;

    // The counter rises before the check, so a failed construction uses up an id as well.
    explicit Widget(int ctorTag = 0) : tag(ctorTag), id(++constructed) {
        if (failAfter >= 0 && constructed > failAfter)
            throw std::runtime_error("no memory left");
    }
    void Reset() override { ++resets; }
    void Dispose() { disposed.push_back(id); }
    std::string ToString() const { return "widget " + std::to_string(id); }

    int tag;
    int id;
    int resets = 0;
};

// Neither resettable nor disposable.
struct Plain {
    int value = 0;
};

}  // namespace pooltest

namespace game::testing {
namespace {

using pooltest::Plain;
using pooltest::Widget;
using ::testing::ElementsAre;

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Widget::constructed = 0;
        Widget::failAfter = -1;
        // The fixture's pool is destroyed after TearDown, so clearing here also drops any ids
        // recorded at that late point.
        Widget::disposed.clear();
        ObjectPool<Widget>::notUsePool = false;
    }
    void TearDown() override { ObjectPool<Widget>::notUsePool = false; }

    ObjectPool<Widget> pool;
};

// `minNum` and `maxNum` are what Initialize is given; the other three are the limits it must
// arrive at.
struct FigureCase {
    int minNum, maxNum;
    int min, max, shrinkPoint;
};

class PoolFiguresTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(PoolFiguresTest, InitializeDerivesTheLimits) {
    const auto& c = GetParam();
    ObjectPool<Plain> pool;
    pool.Initialize(c.minNum, c.maxNum);
    EXPECT_EQ(pool.MinObjCount(), c.min);
    EXPECT_EQ(pool.MaxObjCount(), c.max);
    EXPECT_EQ(pool.ShrinkPoint(), c.shrinkPoint);
    EXPECT_EQ(pool.CurObjCount(), 0);
}

// Limits of 0 and 0 are raised to 1 and 2. The shrink point is one below the resulting minimum in
// the first three rows, but drops to 0 for the close pair 4 and 5.
INSTANTIATE_TEST_SUITE_P(Limits, PoolFiguresTest,
                         ::testing::Values(FigureCase{20, 512, 20, 512, 19},
                                           FigureCase{0, 0, 1, 2, 0},
                                           FigureCase{10, 100, 10, 100, 9},
                                           FigureCase{4, 5, 4, 5, 0}));

TEST_F(ObjectPoolTest, RentsTheFirstIdleObjectInCreationOrderAndResetsOnGiveBack) {
    // The third argument is passed on to each Widget's constructor, hence the tag of 7 below.
    pool.Initialize(2, 10, 7);
    Widget* a = pool.RentObject();
    Widget* b = pool.RentObject();
    Widget* c = pool.RentObject();
    EXPECT_EQ(a->tag, 7);
    pool.GiveBackObject(pool.KeyOf(c));
    pool.GiveBackObject(pool.KeyOf(a));
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(pool.IdleObjCount(), 2);
    // c was given back first, yet a is found first because the search follows creation order. A
    // queue of returned objects would hand out c here.
    EXPECT_EQ(pool.RentObject(), a);
    EXPECT_EQ(pool.RentObject(), c);
    EXPECT_EQ(pool.CurObjCount(), 3);
    EXPECT_FALSE(pool.CheckObjectStatus(pool.KeyOf(b)));
}

TEST_F(ObjectPoolTest, GivingBackTwiceOrAnUnknownKeyChangesNothing) {
    pool.Initialize(2, 10);
    Widget* a = pool.RentObject();
    const auto key = pool.KeyOf(a);
    pool.GiveBackObject(key);
    // Neither the repeat nor the unknown key may count: a second reset or a second idle entry
    // would show in the checks below.
    pool.GiveBackObject(key);
    pool.GiveBackObject(9999);
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(pool.IdleObjCount(), 1);
    EXPECT_EQ(pool.RentObject(), a);
    EXPECT_EQ(pool.IdleObjCount(), 0);
}

TEST_F(ObjectPoolTest, StopsAtTheMaximum) {
    pool.Initialize(1, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(pool.RentObject(), nullptr);
    // The pool grows past its minimum of 1 up to 3, then answers with null instead of throwing.
    EXPECT_EQ(pool.RentObject(), nullptr);
    EXPECT_EQ(pool.CurObjCount(), 3);
}

TEST_F(ObjectPoolTest, ShrinksFromTheFirstIdleObjectOnceUseFalls) {
    // min 2, max 10: shrink point 1, so shrinking needs no object in use and more than 6.
    pool.Initialize(2, 10);
    int shrinks = 0;
    pool.SubscribePoolShrinked(ObjectPool<Widget>::Notification::Closure([&] { ++shrinks; }));
    std::vector<Widget*> rented;
    for (int i = 0; i < 7; ++i)
        rented.push_back(pool.RentObject());
    // Gives back ids 7 down to 2 while id 1 stays out. One object in use is not below the shrink
    // point of 1, so all 7 remain.
    for (int i = 6; i >= 1; --i)
        pool.GiveBackObject(pool.KeyOf(rented[i]));
    EXPECT_EQ(pool.CurObjCount(), 7);
    EXPECT_EQ(shrinks, 0);
    // Now none is in use and 7 exceeds 6, so the pool falls to its minimum of 2 by dropping ids 1
    // to 5. The object just given back goes first, so its pointer must not be used after this
    // call.
    pool.GiveBackObject(pool.KeyOf(rented[0]));
    EXPECT_EQ(shrinks, 1);
    EXPECT_EQ(pool.CurObjCount(), 2);
    EXPECT_THAT(Widget::disposed, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(pool.RentObject()->id, 6);
}

TEST_F(ObjectPoolTest, FailedConstructionLowersTheMaximumAndReportsIt) {
    eng::LogCapture capture;
    pool.Initialize(5, 10);
    int useOuts = 0;
    pool.SubscribeMemoryUseOut(ObjectPool<Widget>::Notification::Closure([&] { ++useOuts; }));
    Widget::failAfter = 3;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pool.RentObject(), nullptr);
    // The fourth constructor throws inside RentObject, which turns the exception into a null
    // result, a log line and a notification. The maximum falls to the 3 objects that exist, and
    // the minimum of 5 comes down with it.
    EXPECT_EQ(pool.RentObject(), nullptr);
    EXPECT_THAT(capture.Texts(eng::LogLevel::Error),
                ElementsAre("ObjectPool pooltest::Widget used out!!!!!no memory left"));
    EXPECT_EQ(useOuts, 1);
    EXPECT_EQ(pool.MaxObjCount(), 3);
    EXPECT_EQ(pool.MinObjCount(), 3);
    EXPECT_EQ(pool.CurObjCount(), 3);
}

TEST_F(ObjectPoolTest, NotUsePoolCreatesAndDestroysEveryTime) {
    ObjectPool<Widget>::notUsePool = true;
    pool.Initialize(1, 2);
    Widget* a = pool.RentObject();
    Widget* b = pool.RentObject();
    // A third object despite a maximum of 2: the limit is not applied in this mode.
    Widget* c = pool.RentObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.CurObjCount(), 3);
    pool.GiveBackObject(pool.KeyOf(b));
    EXPECT_THAT(Widget::disposed, ElementsAre(2));
    EXPECT_EQ(pool.CurObjCount(), 2);
    EXPECT_EQ(pool.IdleObjCount(), 0);
    EXPECT_EQ(a->id, 1);
    // The object given back was disposed and not kept, so this rent has to construct id 4.
    EXPECT_EQ(pool.RentObject()->id, 4);
}

TEST_F(ObjectPoolTest, StatusQueriesAndTexts) {
    eng::LogCapture capture;
    pool.Initialize(2, 8);
    Widget* a = pool.RentObject();
    pool.RentObject();
    pool.GiveBackObject(pool.KeyOf(a));

    EXPECT_TRUE(pool.isInPool(pool.KeyOf(a)));
    EXPECT_TRUE(pool.isIdle(pool.KeyOf(a)));
    EXPECT_FALSE(pool.isInPool(12345));
    EXPECT_FALSE(pool.CheckObjectStatus(12345));
    // Two of the queries accept an unknown key in silence; only isIdle reports it as an error.
    EXPECT_TRUE(capture.Texts(eng::LogLevel::Error).empty());
    EXPECT_FALSE(pool.isIdle(12345));
    EXPECT_THAT(capture.Texts(eng::LogLevel::Error),
                ElementsAre("Found Object not in pool when you want to check this object is "
                            "idle in pool >_<"));

    EXPECT_EQ(pool.PrintPoolStatus(), "Object Type:pooltest::Widget -> (Current:2/Idle:1/Max:8)");
    // Logs each object's ToString in creation order, whether it is idle or rented.
    pool.SeeEveryNode();
    EXPECT_THAT(capture.Texts(eng::LogLevel::Message), ElementsAre("widget 1", "widget 2"));
}

TEST_F(ObjectPoolTest, InstanceObjectsFillsToTheMinimumAndDisposeEmptiesLastFirst) {
    pool.Initialize(3, 8);
    pool.InstanceObjects();
    EXPECT_EQ(pool.CurObjCount(), 3);
    EXPECT_EQ(pool.IdleObjCount(), 3);
    pool.Dispose();
    EXPECT_THAT(Widget::disposed, ElementsAre(3, 2, 1));
    EXPECT_EQ(pool.CurObjCount(), 0);
    // Dispose empties the pool but leaves it usable: the next rent creates a new object.
    EXPECT_NE(pool.RentObject(), nullptr);
}

}  // namespace
}  // namespace game::testing
