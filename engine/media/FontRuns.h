#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A stretch of text drawn with one font of a fallback chain.
struct FontSpan {
    std::string utf8;
    // Index into the chain; -1 when no font has a glyph for the span's characters.
    int font = -1;

    friend bool operator==(const FontSpan&, const FontSpan&) = default;
};

// Splits `utf8` into spans, each taking the first font of the chain (0 .. fontCount-1) that
// has the glyph. Spaces, digits and punctuation stay with the span before them when its font
// has them, so a word run in one script is not broken at every space.
std::vector<FontSpan> SplitByFont(std::string_view utf8, int fontCount,
                                  const std::function<bool(int font, char32_t cp)>& hasGlyph);

// Characters that belong to no script of their own: whitespace, ASCII digits and punctuation,
// general punctuation and CJK punctuation.
bool IsScriptNeutral(char32_t cp);

}  // namespace eng
