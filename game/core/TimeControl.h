#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// Game-time helpers over the engine clock: time scale with a double-speed switch, and the
// wall-clock and server-time figures.
class TimeControl {
  public:
    using DateTime = std::chrono::system_clock::time_point;

    static TimeControl& Instance();
    // Tests only: back to a fresh object.
    static void ResetInstance();

    // Sets Now to the milliseconds since 1970-01-01 00:00 UTC.
    void InitializeTimecontrol();

    // Scaled seconds since start.
    double GetTime() const;
    // Scaled duration of the last frame.
    float GetDeltaTime() const;
    // Unscaled seconds since start.
    double GetRealTime() const;

    // The engine time scale becomes fScale, or twice fScale while double speed is on.
    void SetTimeScale(float fScale);
    // Doubles the current time scale, or halves it when double speed is already on.
    void ToggleDoubleSpeed();
    bool DoubleSpeed() const { return m_bDoubleSpeed; }
    void SetDoubleSpeed(bool doubleSpeed) { m_bDoubleSpeed = doubleSpeed; }

    std::int64_t Now() const { return m_Now; }
    void SetNow(std::int64_t milliseconds) { m_Now = milliseconds; }
    DateTime M_startTime() const { return m_startTime; }
    void SetM_startTime(DateTime startTime) { m_startTime = startTime; }
    std::int64_t ServerStartTime() const { return m_ServerStartTime; }
    void SetServerStartTime(std::int64_t milliseconds) { m_ServerStartTime = milliseconds; }

    // Milliseconds since M_startTime plus ServerStartTime; without a server time set this is
    // the local Unix time in milliseconds.
    std::int64_t NowTime() const;
    // Milliseconds from 1970-01-01 00:00 UTC to `date`.
    static std::int64_t ToUnixTime(DateTime date);

  private:
    bool m_bDoubleSpeed = false;
    std::int64_t m_Now = 0;
    DateTime m_startTime{};
    std::int64_t m_ServerStartTime = 0;
};

}  // namespace game
