#pragma once

namespace eng {

// The drawable size in pixels, set by the front end; headless default 720 x 1280 (portrait).
class Screen {
  public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int Width();
    static int Height();
    // Sizes below 1 are clamped to 1.
    static void SetSize(int width, int height);
    static void Reset();
};

}  // namespace eng
