/*
 * Checks how raw finger touches turn into the events of a single pointer. Play feeds a scripted
 * sequence to a fresh TouchFilter and joins the resulting events into a string, which the table
 * compares with the expected one. One finger passes through as a press, moves and a release; a
 * second finger cancels that press and silences the touches until all fingers are up.
 */
#include "engine/backends/sdl/TouchFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Type = eng::PointerEvent::Type;

// A touch sequence as text: "d1" finger 1 down, "m2" finger 2 moves, "u1" finger 1 up, "c"
// focus lost; the pointer events that come out as "D", "M", "U", "C".
std::string Play(const std::vector<std::string>& steps) {
    eng::TouchFilter filter;
    std::string out;
    for (const std::string& step : steps) {
        // "d2" gives finger 2; the one-letter "c" gives 0, which CancelAll does not take.
        const std::int64_t finger = step.size() > 1 ? step[1] - '0' : 0;
        std::vector<eng::PointerEvent> events;
        switch (step[0]) {
            case 'd':
                events = filter.Down(finger, 1.0f, 2.0f);
                break;
            case 'm':
                events = filter.Move(finger, 1.0f, 2.0f);
                break;
            case 'u':
                events = filter.Up(finger, 1.0f, 2.0f);
                break;
            default:
                events = filter.CancelAll();
                break;
        }
        for (const eng::PointerEvent& e : events) {
            // Whichever finger is touching, the events must carry the same pointer id, so two
            // fingers never look like two pointers.
            EXPECT_EQ(e.pointerId, eng::TouchFilter::kPointerId);
            out += e.type == Type::Down   ? 'D'
                   : e.type == Type::Move ? 'M'
                   : e.type == Type::Up   ? 'U'
                                          : 'C';
        }
    }
    return out;
}

TEST(TouchFilter, OneFingerTapsAndSecondFingersMakeAGesture) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* events;
    };
    // In "d1 d2 c d3 u3" the second finger has already sent the cancel, so losing focus adds no
    // second C. It does forget the held fingers, which is why finger 3 counts as a new first press
    // and the result is "DCDU".
    const Case cases[] = {
        {"a tap", {"d1", "u1"}, "DU"},
        {"a drag", {"d1", "m1", "m1", "u1"}, "DMMU"},
        {"taps one after another", {"d1", "u1", "d2", "u2"}, "DUDU"},
        {"a second finger cancels the first", {"d1", "d2", "m1", "u1", "u2"}, "DC"},
        {"the first finger lifted first", {"d1", "d2", "u1", "m2", "u2"}, "DC"},
        {"no tap until every finger is up", {"d1", "d2", "u1", "d3", "u3", "u2"}, "DC"},
        {"a tap after the gesture counts", {"d1", "d2", "u1", "u2", "d1", "u1"}, "DCDU"},
        {"moves of a finger never down", {"m4", "u4"}, ""},
        {"focus lost during a press", {"d1", "c", "u1"}, "DC"},
        {"focus lost during a gesture", {"d1", "d2", "c", "d3", "u3"}, "DCDU"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.steps), c.events) << c.what;
}

}  // namespace
