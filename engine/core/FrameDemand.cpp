/*
 * Keeps one moment, the earliest at which a frame is needed. Each request can only bring it
 * forward, until Clear forgets it.
 */
#include "engine/core/FrameDemand.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {
namespace {

// Kept in unscaled time since start, the clock a front end steps.
std::optional<double>& Due() {
    static std::optional<double> due;
    return due;
}

void NeedAt(double realtime) {
    std::optional<double>& due = Due();
    due = due ? std::min(*due, realtime) : realtime;
}

}  // namespace

void FrameDemand::Now() {
    NeedAt(Time::RealtimeSinceStartup());
}

void FrameDemand::Within(double seconds) {
    const float scale = Time::TimeScale();
    // At scale 0.5, 2 game seconds take 4 real ones. The test also keeps the division away from
    // zero.
    if (scale > 0.0f)
        NeedAt(Time::RealtimeSinceStartup() + std::max(0.0, seconds) / scale);
}

void FrameDemand::WithinUnscaled(double seconds) {
    NeedAt(Time::RealtimeSinceStartup() + std::max(0.0, seconds));
}

std::optional<double> FrameDemand::Soonest() {
    const std::optional<double>& due = Due();
    if (!due)
        return std::nullopt;
    // A moment already past counts as due now, not as negative.
    return std::max(0.0, *due - Time::RealtimeSinceStartup());
}

void FrameDemand::Clear() {
    Due().reset();
}

}  // namespace eng
