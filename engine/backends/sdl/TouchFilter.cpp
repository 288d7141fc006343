/*
 * Reduces finger touches to the events of a single pointer. tracked_ names the finger that drives
 * the pointer and means something only while tracking_ is set. down_ holds the fingers still
 * touching, and gesture_ blocks new pointers until down_ is empty.
 */
#include "engine/backends/sdl/TouchFilter.h"

namespace eng {

std::vector<PointerEvent> TouchFilter::Down(std::int64_t finger, float x, float y) {
    down_[finger] = true;
    if (down_.size() == 1 && !gesture_) {
        tracked_ = finger;
        tracking_ = true;
        return {PointerEvent{PointerEvent::Type::Down, kPointerId, x, y}};
    }
    gesture_ = true;
    if (!tracking_)
        return {};
    tracking_ = false;
    // The cancel carries the new finger's position, not the tracked one's.
    return {PointerEvent{PointerEvent::Type::Cancel, kPointerId, x, y}};
}

std::vector<PointerEvent> TouchFilter::Move(std::int64_t finger, float x, float y) {
    if (!tracking_ || finger != tracked_)
        return {};
    return {PointerEvent{PointerEvent::Type::Move, kPointerId, x, y}};
}

std::vector<PointerEvent> TouchFilter::Up(std::int64_t finger, float x, float y) {
    down_.erase(finger);
    std::vector<PointerEvent> out;
    if (tracking_ && finger == tracked_) {
        tracking_ = false;
        out.push_back(PointerEvent{PointerEvent::Type::Up, kPointerId, x, y});
    }
    // With two fingers down, lifting one keeps the gesture on until the other lifts too.
    if (down_.empty())
        gesture_ = false;
    return out;
}

std::vector<PointerEvent> TouchFilter::CancelAll() {
    std::vector<PointerEvent> out;
    if (tracking_)
        out.push_back(PointerEvent{PointerEvent::Type::Cancel, kPointerId, 0.0f, 0.0f});
    down_.clear();
    tracking_ = false;
    gesture_ = false;
    return out;
}

}  // namespace eng
