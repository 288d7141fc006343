/*
 * Exercises two event buses that accept only keys from a fixed set. The parameterised test hands
 * each bus's register, unregister and execute calls a key outside the set and expects a single log
 * line and no handler run. The plain test takes the logic bus through its valid keys 0 to 4 and
 * follows the handler's whole life on each. Both buses are singletons, so the fixture resets the
 * pair around every test to keep handlers from carrying over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/LogicEventMgr.h"
#include "game/core/MessageEventMgr.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class FixedEventMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        LogicEventMgr::ResetInstance();
        MessageEventMgr::ResetInstance();
    }
};

// One refused call: `call` receives a handler that counts its runs, while `level` and `text`
// describe the one log line it may cause.
struct RejectCase {
    const char* name;
    std::function<void(const HandlerEvent&)> call;
    eng::LogLevel level;
    const char* text;
};

// WithParamInterface is used because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second copy of that base.
class FixedKeyRejectTest : public FixedEventMgrTest,
                           public ::testing::WithParamInterface<RejectCase> {};

TEST_P(FixedKeyRejectTest, KeyOutsideTheSetIsLoggedWithTheValueInBrackets) {
    eng::LogCapture capture;
    int runs = 0;
    GetParam().call(HandlerEvent::Closure([&runs](const EventParam&) { ++runs; }));
    // ElementsAre with one matcher also fixes the number of lines at one, so a call that logs
    // twice fails.
    EXPECT_THAT(capture.Lines(),
                ElementsAre(::testing::AllOf(
                    ::testing::Field(&eng::LogCapture::Line::level, GetParam().level),
                    ::testing::Field(&eng::LogCapture::Line::text, std::string(GetParam().text)))));
    EXPECT_EQ(runs, 0);
}

const auto kOutside = static_cast<ELoigc_Event>(7);

// The texts are compared exactly, down to spelling and the trailing space, so a change to a bus's
// message must be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Texts, FixedKeyRejectTest,
    ::testing::Values(
        RejectCase{"RegisterLogic",
                   [](const HandlerEvent& h) {
                       LogicEventMgr::Instance().RegisterLogicEvent(kOutside, h);
                       // Triggering a valid key afterwards would run the handler if the refused
                       // registration had ended up under key 0. It must also log nothing, or the
                       // single-line check fails.
                       LogicEventMgr::Instance().ExecuteLogicEvent(ELoigc_Event::Camera_HitClick);
                   },
                   eng::LogLevel::Error, "RegisterLogicEvent failed! Event: [7] "},
        RejectCase{"UnRegisterLogic",
                   [](const HandlerEvent& h) {
                       LogicEventMgr::Instance().UnRegisterLogicEvent(static_cast<ELoigc_Event>(-1),
                                                                      h);
                   },
                   eng::LogLevel::Warning, "UnRegisterLogicEvent failed! Event: [-1] "},
        RejectCase{"ExecuteLogic",
                   [](const HandlerEvent&) {
                       LogicEventMgr::Instance().ExecuteLogicEvent(static_cast<ELoigc_Event>(5));
                   },
                   eng::LogLevel::Warning, "ExecuteLogicEvent failed! Evnet: [5] "},
        RejectCase{
            "RegisterMsg",
            [](const HandlerEvent& h) { MessageEventMgr::Instance().RegisterMsgEvent(101, h); },
            eng::LogLevel::Error, "RegisterMsgEvent failed! ID: [101] "},
        RejectCase{
            "UnRegisterMsg",
            [](const HandlerEvent& h) { MessageEventMgr::Instance().UnRegisterMsgEvent(102, h); },
            eng::LogLevel::Warning, "UnRegisterMsgEvent failed! ID: [102] "},
        RejectCase{"ExecuteMsg",
                   [](const HandlerEvent&) { MessageEventMgr::Instance().ExecuteMsgEvent(103); },
                   eng::LogLevel::Warning, "ExecuteMsgEvent failed! ID: [103] "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FixedEventMgrTest, EveryLogicEventValueHasAnEntryThatOutlivesItsLastHandler) {
    eng::LogCapture capture;
    auto& bus = LogicEventMgr::Instance();
    std::vector<int> heard;
    auto handler = HandlerEvent::Closure(
        [&heard](const EventParam& param) { heard.push_back(std::any_cast<int>(param)); });
    for (auto value : {ELoigc_Event::Camera_HitClick, ELoigc_Event::Camera_HitTarget,
                       ELoigc_Event::Camera_HitTrigger, ELoigc_Event::Camera_HitMove,
                       ELoigc_Event::Camera_Double}) {
        bus.RegisterLogicEvent(value, handler);
        // A repeated registration must not add a second entry: the execute below yields one
        // number, and one unregister is enough to keep 99 out of `heard`.
        bus.RegisterLogicEvent(value, handler);
        bus.ExecuteLogicEvent(value, static_cast<int>(value));
        bus.UnRegisterLogicEvent(value, handler);
        // The key's entry stays after its last handler has gone, so the execute that follows is a
        // quiet no-op and not a logged failure.
        EXPECT_NE(bus.GetLogicEvent(value), nullptr);
        bus.ExecuteLogicEvent(value, 99);
    }
    EXPECT_THAT(heard, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_TRUE(capture.Lines().empty());
    // These lookups come after the log check, so the test does not settle whether they log.
    EXPECT_EQ(bus.GetLogicEvent(kOutside), nullptr);
    EXPECT_EQ(MessageEventMgr::Instance().GetMsgEvent(1), nullptr);
}

}  // namespace
}  // namespace game::testing
