/*
 * Checks the identity and calling of eng::Callback. Callbacks bound to a method compare by object
 * and method, while a closure gets its own identity that its copies share. That lets a set of
 * callbacks recognise a repeated method binding.
 */
#include "engine/core/Callback.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

struct Counter {
    int hits = 0;
    void Hit(int n) { hits += n; }
    void Other(int n) { hits -= n; }
};

using IntCallback = eng::Callback<void(int)>;

TEST(Callback, SameObjectAndMethodAreEqualAndHashAlike) {
    Counter a;
    IntCallback first(&a, &Counter::Hit);
    IntCallback second(&a, &Counter::Hit);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.Hash(), second.Hash());

    // insert reports false in its second member when an equal element is already held, so this
    // tests hashing and equality together.
    std::unordered_set<IntCallback> set{first};
    EXPECT_FALSE(set.insert(second).second);
}

TEST(Callback, OtherObjectOrMethodDiffers) {
    Counter a, b;
    EXPECT_NE(IntCallback(&a, &Counter::Hit), IntCallback(&b, &Counter::Hit));
    EXPECT_NE(IntCallback(&a, &Counter::Hit), IntCallback(&a, &Counter::Other));
}

TEST(Callback, ClosuresAreUniqueButCopiesAreEqual) {
    int seen = 0;
    auto body = [&seen](int n) { seen += n; };
    // Wrapping the same lambda twice still gives two identities; to match a closure later, a
    // caller must keep a copy of the callback itself.
    auto one = IntCallback::Closure(body);
    auto two = IntCallback::Closure(body);
    EXPECT_NE(one, two);
    auto copy = one;
    EXPECT_EQ(copy, one);
    copy(3);
    EXPECT_EQ(seen, 3);
}

TEST(Callback, InvokesBoundMethodAndEmptyIsFalse) {
    Counter a;
    IntCallback cb(&a, &Counter::Hit);
    cb(4);
    EXPECT_EQ(a.hits, 4);
    EXPECT_FALSE(IntCallback{});
    EXPECT_EQ(IntCallback{}, IntCallback{nullptr});
    EXPECT_NE(IntCallback{}, cb);
}

}  // namespace
