/*
 * Exercises an event registry keyed by name, where a name holds one listener together with its
 * parameter types. Every test talks to the shared singleton, and the listeners append to the
 * fixture's `heard` vector, so its content shows which ones ran and in what order. The listeners
 * capture the fixture through `this`, so none may stay registered once it is destroyed; the reset
 * in TearDown drops them, and the one in SetUp gives a clean start.
 */
#include "game/core/EventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventManager::ResetInstance(); }
    void TearDown() override { EventManager::ResetInstance(); }
    static EventManager& Events() { return EventManager::Instance(); }
    std::vector<std::string> heard;
};

TEST_F(EventManagerTest, TypedListenersReceiveTheirArguments) {
    Events().AddEventListener("none", [this] { heard.push_back("none"); });
    Events().AddEventListener<int>("one", [this](int a) { heard.push_back(std::to_string(a)); });
    Events().AddEventListener<int, std::string, float, bool>(
        "four", [this](int a, std::string b, float c, bool d) {
            heard.push_back(std::to_string(a) + b + std::to_string(static_cast<int>(c)) +
                            (d ? "y" : "n"));
        });
    Events().TriggerEvent("none");
    Events().TriggerEvent<int>("one", 5);
    Events().TriggerEvent<int, std::string, float, bool>("four", 1, "x", 2.0f, true);
    // A name with no listener is no error: the trigger does nothing, so `heard` gains no entry.
    Events().TriggerEvent<int>("nobody", 5);
    EXPECT_THAT(heard, ElementsAre("none", "5", "1x2y"));
}

TEST_F(EventManagerTest, FirstListenerUnderANameStays) {
    Events().AddEventListener<int>("gold", [this](int) { heard.push_back("first"); });
    Events().AddEventListener<int>("gold", [this](int) { heard.push_back("second"); });
    // The name alone decides: even a listener with a different signature is turned away while
    // "gold" is taken.
    Events().AddEventListener("gold", [this] { heard.push_back("other kind"); });
    Events().TriggerEvent<int>("gold", 1);
    EXPECT_THAT(heard, ElementsAre("first"));
}

TEST_F(EventManagerTest, TriggerOfAnotherKindFailsWithACastErrorButPlainTriggerDoesNothing) {
    Events().AddEventListener<int>("one", [this](int) { heard.push_back("one"); });
    Events().AddEventListener("none", [this] { heard.push_back("none"); });
    // EXPECT_THROW accepts derived types, so this line also fixes that a mismatch can be caught as
    // std::bad_cast.
    EXPECT_THROW(Events().TriggerEvent<float>("one", 1.0f), std::bad_cast);
    EXPECT_THROW((Events().TriggerEvent<int, int>("one", 1, 2)), EventCastError);
    EXPECT_THROW(Events().TriggerEvent<int>("none", 1), EventCastError);
    // Unlike the reverse case above, an argument-free trigger on a typed listener neither throws
    // nor runs it.
    Events().TriggerEvent("one");
    EXPECT_TRUE(heard.empty());
    try {
        Events().TriggerEvent<float>("one", 1.0f);
    } catch (const EventCastError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("[one]"));
    }
}

TEST_F(EventManagerTest, RemoveIsHaveAndCleanup) {
    Events().AddEventListener("a", [this] { heard.push_back("a"); });
    Events().AddEventListener("b", [this] { heard.push_back("b"); });
    EXPECT_TRUE(Events().IsHaveEvent("a"));
    Events().RemoveEventListener("a");
    Events().RemoveEventListener("missing");
    EXPECT_FALSE(Events().IsHaveEvent("a"));
    Events().TriggerEvent("a");
    // Removal frees the name, so this registration takes effect instead of being refused as a
    // second listener.
    Events().AddEventListener("a", [this] { heard.push_back("a again"); });
    Events().TriggerEvent("a");
    Events().Cleanup();
    EXPECT_FALSE(Events().IsHaveEvent("b"));
    Events().TriggerEvent("b");
    EXPECT_THAT(heard, ElementsAre("a again"));
}

TEST_F(EventManagerTest, ListenerMayRemoveItselfAndTriggerOthers) {
    auto token = std::make_shared<std::string>("kept");
    Events().AddEventListener("inner", [this] { heard.push_back("inner"); });
    Events().AddEventListener("outer", [this, token] {
        Events().RemoveEventListener("outer");
        Events().TriggerEvent("inner");
        heard.push_back(*token);
    });
    // The closure now holds the last reference to the string. Reading it after the listener has
    // removed itself works only if the callable is kept alive until its call returns.
    token.reset();
    Events().TriggerEvent("outer");
    EXPECT_THAT(heard, ElementsAre("inner", "kept"));
    EXPECT_FALSE(Events().IsHaveEvent("outer"));
}

}  // namespace
}  // namespace game::testing
