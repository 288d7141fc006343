#pragma once

#include <string>
#include <string_view>

namespace eng {

// Named drawing layers 0..31. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; others are named by the game.
class Layers {
  public:
    static constexpr int kCount = 32;
    // The layer number of `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of `layer`; empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names `layer` (0..31); false when out of range.
    static bool SetName(int layer, std::string name);
    // Back to the built-in names only.
    static void Reset();
};

}  // namespace eng
