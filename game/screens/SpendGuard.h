#pragma once

#include <cstdint>
#include <functional>

namespace game {

// Level-ups and skill purchases ask first when they cost more than a share of the player's
// gold; the share is a setting (25, 50, 75, or 100 for never).
class SpendGuard {
  public:
    // The settings-store key of the share, in percent.
    static constexpr const char* kShareKey = "SpendConfirmShare";
    static constexpr int kDefaultShare = 50;
    static constexpr int kNever = 100;

    // The stored share; a missing or unusable value gives the default.
    static int Share();
    // The next share of the settings row: 25, 50, 75, never, and round again.
    static int NextShare(int share);
    static void SetShare(int share);

    static bool NeedsConfirm(std::int32_t price, std::int32_t gold, int share);
    // Runs `spend` at once, or after the player confirms in a two-button box.
    static void Spend(std::int32_t price, std::int32_t gold, std::function<void()> spend);
};

}  // namespace game
