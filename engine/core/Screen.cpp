/*
 * Holds one process-wide drawable size, created with the default width and height on first use;
 * SetSize clamps each side before storing it, so Width and Height never return less than 1.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace eng {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace eng
