#pragma once

#include <cstdint>

namespace game {

// Asset kinds; a resource name's last underscore suffix selects one ("_uipkg" is UI).
enum class EAssetType : std::int32_t {
    Txt = 0,
    Lua = 1,
    UI = 2,
    Music = 3,
    Sound = 4,
    Effect = 5,
    Model = 6,
    Animation = 7,
    Scene = 8,
    Icon = 9,
    AssetDataEnd = 10,
    Version = 11,
    Texture = 12,
    Movie = 13,
    Font = 14,
    Other = 15,
    Atlas = 16,
    // No kind.
    Max = 17,
};

}  // namespace game
