#pragma once

#include <string>
#include <vector>

namespace eng {

class World;

// One thing wrong with how a UI is laid out, as a person editing texts and templates needs it.
struct LayoutFault {
    // The node path of the widget at fault.
    std::string widget;
    // The label's text; empty for other widgets.
    std::string text;
    // What is wrong, in a few words, with the overshoot in design units.
    std::string problem;
};

// Checks the UI of `world` as it would be drawn now: every label's text fits its box (no
// dropped lines, nothing wider than a wrapping label) and stays inside the picture that holds
// it, clear of a sliced frame's line; no number is broken over two lines; no text runs partly
// onto a sibling's widget or text; no widget lies partly off the screen. Widgets faded out,
// scrolled out of view or parked wholly off the screen are left out.
std::vector<LayoutFault> CheckLayout(const World& world);

}  // namespace eng
