#pragma once

namespace eng {

// Frame time as the game sees it. The engine's frame loop calls BeginFrame once per frame;
// everything else only reads. Scaled values follow the time scale; 0 freezes them.
class Time {
  public:
    // Scaled duration of the last frame, in seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since start.
    static double TimeSinceStart();
    // Unscaled seconds since start.
    static double RealtimeSinceStartup();
    static long FrameCount();

    static float TimeScale();
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // The screen never dims or sleeps while this is set.
    static bool NeverSleep();
    static void SetNeverSleep(bool neverSleep);

    // Starts a new frame that lasted `unscaledSeconds` (negative durations count as 0).
    static void BeginFrame(float unscaledSeconds);
    // Back to the state at process start; for tests and a fresh engine.
    static void Reset();
};

}  // namespace eng
