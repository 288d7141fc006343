#pragma once

namespace game {

// Screen metrics in UI units, from the UI root "UIRoot_uipkg". Values are cached; a cached 0,
// or a screen whose pixel size changed since (a resized window), is measured again.
class GlobalScripts {
  public:
    static float ScreenWidth();
    static float ScreenHeight();
    static void SetScreenWidth(float width);
    static void SetScreenHeight(float height);
    // Design units per screen pixel of the UI root (1 without one).
    static float UIpixelAdjustment();
    // ScreenHeight / ScreenWidth.
    static float GetScreenScale();
    // Forgets the cached values (tests, a new UI root).
    static void Reset();
};

}  // namespace game
