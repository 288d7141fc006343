#pragma once

#include <string_view>

namespace eng {

// The game's language numbers run 1..14 (1 Simplified Chinese, 2 Traditional Chinese,
// 3 English, 4 Japanese, 5 Korean, 6 Spanish, 7 French, 8 German, 9 Hindi, 10 Russian,
// 11 Portuguese, 12 Dutch, 13 Turkish, 14 Swedish).
constexpr int kFirstLanguage = 1;
constexpr int kLastLanguage = 14;

// Which regional form of the CJK font a language prefers for Han characters.
enum class CjkRegion { SimplifiedChinese, TraditionalChinese, Japanese, Korean };

// The primary script family a language's text is set in.
enum class PrimaryScript { Latin, Cjk, Devanagari };

struct LanguageFontNeeds {
    PrimaryScript primary = PrimaryScript::Latin;
    // Han characters in any language (e.g. Chinese room names) use this region's forms.
    CjkRegion cjkRegion = CjkRegion::SimplifiedChinese;
};

// Unknown numbers get the needs of a Latin-script language.
LanguageFontNeeds FontNeedsOfLanguage(int languageNumber);

// The family name of the CJK face of a region ("Noto Sans CJK SC").
std::string_view CjkFamily(CjkRegion region);

}  // namespace eng
