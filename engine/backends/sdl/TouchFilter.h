#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/media/PlatformEvents.h"

namespace eng {

// Turns finger touches into pointer events for a game played with one finger: the first
// finger is pointer 1; a second finger down makes the touch a gesture (a pinch, a
// two-finger tap) that is not the player's tap, so the first finger's pointer is cancelled
// and no finger counts until all are lifted.
class TouchFilter {
  public:
    std::vector<PointerEvent> Down(std::int64_t finger, float x, float y);
    std::vector<PointerEvent> Move(std::int64_t finger, float x, float y);
    std::vector<PointerEvent> Up(std::int64_t finger, float x, float y);
    // The window lost focus: a pointer down is cancelled and all fingers are forgotten.
    std::vector<PointerEvent> CancelAll();

    static constexpr int kPointerId = 1;

  private:
    std::map<std::int64_t, bool> down_;
    std::int64_t tracked_ = 0;
    bool tracking_ = false;
    bool gesture_ = false;
};

}  // namespace eng
