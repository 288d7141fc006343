#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Sounds heard many times a run, with the number of takes each comes in: "jinbi_soundpkg" is
// the first take, "jinbi_2_soundpkg" and "jinbi_3_soundpkg" the others. tools/sound makes them.
inline constexpr std::array<std::pair<std::string_view, int>, 15> kSoundVariants{{
    {"jinbi_soundpkg", 3},
    {"jian_soundpkg", 3},
    {"chuizi_soundpkg", 3},
    {"fazhang_soundpkg", 3},
    {"gongjian_soundpkg", 3},
    {"h1_soundpkg", 3},
    {"h2_soundpkg", 3},
    {"h3_soundpkg", 3},
    {"h4_soundpkg", 3},
    {"h5_soundpkg", 3},
    {"h6_soundpkg", 3},
    {"h7_soundpkg", 3},
    {"h8_soundpkg", 3},
    {"h9_soundpkg", 3},
    {"h10_soundpkg", 3},
}};

// How many takes the sound comes in (1 for most).
inline int SoundVariantCount(std::string_view name) {
    for (const auto& [sound, count] : kSoundVariants)
        if (sound == name)
            return count;
    return 1;
}

// The resource name of take `variant` (1 is the name itself) of a "NAME_soundpkg" sound.
inline std::string SoundVariantName(std::string_view name, int variant) {
    constexpr std::string_view kSuffix = "_soundpkg";
    if (variant <= 1 || !name.ends_with(kSuffix))
        return std::string(name);
    std::string out(name.substr(0, name.size() - kSuffix.size()));
    return out + "_" + std::to_string(variant) + std::string(kSuffix);
}

}  // namespace game
