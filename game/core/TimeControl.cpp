/*
 * Passes time queries and scale changes on to the engine clock, and adds a double-speed factor and
 * a server-based wall clock. The factor is folded into the scale given to the engine, so
 * SetTimeScale takes the single-speed value. NowTime counts from the start time and server time
 * set beforehand.
 */
#include "game/core/TimeControl.h"

#include "engine/core/Time.h"

namespace game {

TimeControl& TimeControl::Instance() {
    static TimeControl instance;
    return instance;
}

void TimeControl::ResetInstance() {
    // Assigns in place, so references from Instance() stay valid; the engine's time scale is not
    // touched.
    Instance() = TimeControl{};
}

void TimeControl::InitializeTimecontrol() {
    m_Now = ToUnixTime(std::chrono::system_clock::now());
}

double TimeControl::GetTime() const {
    return eng::Time::TimeSinceStart();
}

float TimeControl::GetDeltaTime() const {
    return eng::Time::DeltaTime();
}

double TimeControl::GetRealTime() const {
    return eng::Time::RealtimeSinceStartup();
}

void TimeControl::SetTimeScale(float fScale) {
    // With double speed on, 0.5 becomes 1.0; toggling it off then halves 1.0 back to 0.5.
    eng::Time::SetTimeScale(m_bDoubleSpeed ? fScale * 2.0f : fScale);
}

void TimeControl::ToggleDoubleSpeed() {
    eng::Time::SetTimeScale(eng::Time::TimeScale() * (m_bDoubleSpeed ? 0.5f : 2.0f));
    m_bDoubleSpeed = !m_bDoubleSpeed;
}

std::int64_t TimeControl::NowTime() const {
    const auto elapsed = std::chrono::system_clock::now() - m_startTime;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() +
           m_ServerStartTime;
}

std::int64_t TimeControl::ToUnixTime(DateTime date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

}  // namespace game
