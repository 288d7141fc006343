/*
 * Pins down how the event bus keeps and runs its handlers, above all when the list changes during
 * a run. Handlers write into one journal, so its contents show who ran, in which order and with
 * what value. The simple tests use `Listener` methods, while the ones that add or remove handlers
 * mid-run use closures from `Recording`. The bus is a singleton and is reset around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/GlobalVariable.h"
#include "game/core/GameEventMgr.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// These two numbers equal `Event_LoadingUITip` and `Event_LoadingProgressbar`, which
// `IdsAreSharedBetweenTheBattleAndGlobalNames` relies on when it registers by name and raises by
// number.
constexpr int kGoldChange = 10001;
constexpr int kEquipChange = 10002;

// A listener object whose methods record what they heard in one shared journal.
struct Listener {
    std::string name;
    // Borrowed from the fixture, so a listener must not be used after its test ends.
    std::vector<std::string>* journal;

    // Listener "a" writes "a=25" for the int 25, "a=none" for an empty parameter and plain "a" for
    // a value of another type.
    void Hear(const EventParam& param) {
        std::string entry = name;
        if (const int* value = std::any_cast<int>(&param))
            entry += "=" + std::to_string(*value);
        else if (!param.has_value())
            entry += "=none";
        journal->push_back(entry);
    }
    // Handlers made by separate calls on the same listener compare equal, since object and method
    // match. That is how the bus spots duplicates and how a new handler can unregister an earlier
    // one.
    HandlerEvent Handler() { return HandlerEvent(this, &Listener::Hear); }
};

class EventBusTest : public ::testing::Test {
  protected:
    void SetUp() override { GameEventMgr::ResetInstance(); }
    void TearDown() override { GameEventMgr::ResetInstance(); }

    static GameEventMgr& Bus() { return GameEventMgr::Instance(); }
    // The name is written before the action runs, so the journal keeps the true order even when
    // the action changes the bus. A test that wants to unregister the closure keeps the returned
    // handler.
    HandlerEvent Recording(const std::string& name, std::function<void()> action = {}) {
        return HandlerEvent::Closure([this, name, action](const EventParam&) {
            journal.push_back(name);
            if (action)
                action();
        });
    }

    std::vector<std::string> journal;
};

TEST_F(EventBusTest, HandlersRunInFirstAddedOrderAndADuplicateRunsOnce) {
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    Bus().RegisterEvent(kGoldChange, a.Handler());
    Bus().RegisterEvent(kGoldChange, b.Handler());
    Bus().RegisterEvent(kGoldChange, a.Handler());
    Bus().ExecuteEvent(kGoldChange, 25);
    // The second registration of "a" neither runs it twice nor moves it behind "b".
    EXPECT_THAT(journal, ElementsAre("a=25", "b=25"));
    EXPECT_EQ(Bus().GetEvent(kGoldChange)->Count(), 2);
}

TEST_F(EventBusTest, RemovingTheLastHandlerRemovesTheEntry) {
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    Bus().RegisterEvent(kGoldChange, a.Handler());
    Bus().RegisterEvent(kGoldChange, b.Handler());
    Bus().UnRegisterEvent(kGoldChange, a.Handler());
    ASSERT_NE(Bus().GetEvent(kGoldChange), nullptr);
    Bus().UnRegisterEvent(kGoldChange, b.Handler());
    EXPECT_EQ(Bus().GetEvent(kGoldChange), nullptr);
    // With the entry gone, raising the event and unregistering again must both pass quietly.
    Bus().ExecuteEvent(kGoldChange, 5);
    Bus().UnRegisterEvent(kGoldChange, b.Handler());
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusTest, UnregisteringNoHandlerKeepsTheOthers) {
    Listener a{"a", &journal};
    Bus().RegisterEvent(kGoldChange, a.Handler());
    Bus().UnRegisterEvent(kGoldChange, HandlerEvent{});
    Bus().ExecuteEvent(kGoldChange);
    EXPECT_THAT(journal, ElementsAre("a=none"));
}

TEST_F(EventBusTest, IdsAreSharedBetweenTheBattleAndGlobalNames) {
    Listener loadingBar{"bar", &journal};
    Listener goldBar{"gold", &journal};
    Bus().RegisterEvent(GlobalVariable::Event_LoadingProgressbar, loadingBar.Handler());
    Bus().RegisterEvent(GlobalVariable::Event_LoadingUITip, goldBar.Handler());
    // Raised by number, heard by name: 10002 reaches the loading bar with its value, and 10001
    // below reaches the other listener with none.
    Bus().ExecuteEvent(kEquipChange, 1);
    Bus().ExecuteEvent(kGoldChange);
    EXPECT_THAT(journal, ElementsAre("bar=1", "gold=none"));
}

TEST_F(EventBusTest, HandlerAddedDuringARunAlsoRunsInIt) {
    HandlerEvent late = Recording("late");
    Bus().RegisterEvent(kGoldChange,
                        Recording("first", [&] { Bus().RegisterEvent(kGoldChange, late); }));
    Bus().ExecuteEvent(kGoldChange);
    EXPECT_THAT(journal, ElementsAre("first", "late"));
}

TEST_F(EventBusTest, HandlersRemovedDuringARunDoNotRunLaterInItAndNoneIsSkipped) {
    HandlerEvent second = Recording("second");
    HandlerEvent first;
    // The closure takes `first` by reference because the variable receives its handler only after
    // the closure is made; a copy would be empty and remove nothing.
    first = Recording("first", [&] {
        Bus().UnRegisterEvent(kGoldChange, first);
        Bus().UnRegisterEvent(kGoldChange, second);
    });
    Bus().RegisterEvent(kGoldChange, first);
    Bus().RegisterEvent(kGoldChange, second);
    Bus().RegisterEvent(kGoldChange, Recording("third"));
    Bus().ExecuteEvent(kGoldChange);
    // "first" removed itself and "second" while running. "second" had not had its turn and must
    // lose it, yet the shortened list must not make the run step over "third".
    EXPECT_THAT(journal, ElementsAre("first", "third"));
    journal.clear();
    Bus().ExecuteEvent(kGoldChange);
    EXPECT_THAT(journal, ElementsAre("third"));
    EXPECT_EQ(Bus().GetEvent(kGoldChange)->Count(), 1);
}

// The handler drops both outside references to itself, the one in the bus and `self`, and then
// still reads its captured string. The run must therefore keep the closure alive until it returns.
TEST_F(EventBusTest, LastHandlerRemovingItselfMidRunIsSafe) {
    auto state = std::make_shared<std::string>("alive");
    HandlerEvent self;
    self = HandlerEvent::Closure([this, state, &self](const EventParam&) {
        Bus().UnRegisterEvent(kGoldChange, self);
        self = nullptr;
        journal.push_back(*state);
    });
    Bus().RegisterEvent(kGoldChange, self);
    // Leaves the closure as the string's only owner, so the string lives exactly as long as the
    // closure does.
    state.reset();
    Bus().ExecuteEvent(kGoldChange);
    EXPECT_THAT(journal, ElementsAre("alive"));
    EXPECT_EQ(Bus().GetEvent(kGoldChange), nullptr);
}

TEST_F(EventBusTest, HandlerExceptionEndsTheRunAndReachesTheRaiser) {
    Bus().RegisterEvent(kGoldChange, Recording("before"));
    Bus().RegisterEvent(kGoldChange, HandlerEvent::Closure([](const EventParam& param) {
                            (void)std::any_cast<float>(param);
                        }));
    HandlerEvent after = Recording("after", [&] { Bus().UnRegisterEvent(kGoldChange, after); });
    Bus().RegisterEvent(kGoldChange, after);
    // The int 3 is not a float, so the cast in the second handler throws. The exception passes
    // through the bus, and "after" gets no turn.
    EXPECT_THROW(Bus().ExecuteEvent(kGoldChange, 3), std::bad_any_cast);
    EXPECT_THAT(journal, ElementsAre("before"));
    // The event is usable again: the interrupted run left no state behind.
    EXPECT_NO_THROW(Bus().ExecuteEvent(kGoldChange, 2.0f));
    EXPECT_THAT(journal, ElementsAre("before", "before", "after"));
    // "after" unregistered itself in the completed run, leaving "before" and the casting handler.
    EXPECT_EQ(Bus().GetEvent(kGoldChange)->Count(), 2);
}

TEST_F(EventBusTest, CleanAllEventForgetsEveryId) {
    Listener a{"a", &journal};
    Bus().RegisterEvent(kGoldChange, a.Handler());
    Bus().RegisterEvent(kEquipChange, a.Handler());
    Bus().CleanAllEvent();
    Bus().ExecuteEvent(kGoldChange);
    Bus().ExecuteEvent(kEquipChange);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Bus().GetEvent(kEquipChange), nullptr);
}

}  // namespace
}  // namespace game::testing
