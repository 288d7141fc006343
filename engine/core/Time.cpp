/*
 * Keeps one process-wide clock that BeginFrame advances and the getters read back. Each frame
 * replaces the scaled and unscaled durations and adds them to two running totals. The frame rate
 * target and the sleep flag are only stored and returned here.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realtime = 0.0;
    long frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
    bool neverSleep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
    return State().time;
}
double Time::RealtimeSinceStartup() {
    return State().realtime;
}
long Time::FrameCount() {
    return State().frameCount;
}
float Time::TimeScale() {
    return State().timeScale;
}
// A new scale takes effect at the next BeginFrame; the current DeltaTime stays as it was computed.
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
bool Time::NeverSleep() {
    return State().neverSleep;
}
void Time::SetNeverSleep(bool neverSleep) {
    State().neverSleep = neverSleep;
}

void Time::BeginFrame(float unscaledSeconds) {
    auto& s = State();
    s.unscaledDeltaTime = std::max(0.0f, unscaledSeconds);
    // Built on the clamped duration, so neither total can run backwards: 0.02 s at scale 0.5 adds
    // 0.01 to time and 0.02 to realtime.
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.realtime += s.unscaledDeltaTime;
    ++s.frameCount;
}

void Time::Reset() {
    State() = TimeState{};
}

}  // namespace eng
