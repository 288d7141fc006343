#pragma once

#include <cstdint>

namespace eng {

// A process-wide change counter: widget setters, running tweens and input bump it, so the front
// end can tell that something changed even when the draw list alone would not show it (a new
// font for the same text, for example). Main thread only.
class UIChanges {
  public:
    static void Mark();
    static std::uint64_t Generation();
};

}  // namespace eng
