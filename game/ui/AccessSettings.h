#pragma once

#include <optional>

namespace game {

// How fast the battle's presentation runs; the rules are the same at every speed.
enum class EGameSpeed { Normal = 0, Fast = 1, Instant = 2 };

// The player's speed and accessibility choices, kept in the settings store. A missing,
// damaged or unknown value reads as the default, so a hand-edited file never fails a start.
class AccessSettings {
  public:
    static constexpr const char* kSpeedKey = "GameSpeed";
    static constexpr const char* kTextSizeKey = "TextSize";
    static constexpr const char* kColourBlindKey = "ColourBlind";
    static constexpr const char* kReducedMotionKey = "ReducedMotion";
    static constexpr int kTextSizes[] = {100, 125, 150};

    static EGameSpeed Speed();
    static void SetSpeed(EGameSpeed speed);
    static EGameSpeed NextSpeed(EGameSpeed speed);

    // 100, 125 or 150; a session's --text-size wins over the stored choice.
    static int TextSize();
    static void SetTextSize(int percent);
    static int NextTextSize(int percent);
    static bool IsTextSize(int percent);
    static void SetSessionTextSize(std::optional<int> percent);

    static bool ColourBlind();
    static void SetColourBlind(bool on);
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);

    // Gives the engine the text size: at start, once the settings store is the data folder's,
    // and after a change.
    static void Apply();
};

}  // namespace game
