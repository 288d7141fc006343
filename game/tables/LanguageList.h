#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// One language of the interface texts. `number` is the language number the settings store
// keeps; a text row holds the language's text at element number - 1.
struct LanguageInfo {
    std::int32_t number;
    // Name of the language's text source (content/texts/<code>.txt).
    std::string_view code;
    std::string_view displayName;
};

inline constexpr std::size_t kLanguageCount = 14;

// In language number order; Simplified Chinese (number 1) is the source language.
inline constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {1, "zh-Hans", "简体中文"},
    {2, "zh-Hant", "繁体中文"},
    {3, "en", "English"},
    {4, "ja", "日本語"},
    {5, "ko", "한국어"},
    {6, "es", "Spanish"},
    {7, "fr", "Français"},
    {8, "de", "Deutsch"},
    {9, "hi", "हिन्दी"},
    {10, "ru", "русский"},
    {11, "pt", "Português"},
    {12, "nl", "Nederlands"},
    {13, "tr", "Türkiye"},
    {14, "sv", "Svenska"},
}};

}  // namespace game
