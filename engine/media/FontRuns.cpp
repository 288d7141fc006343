/*
 * Cuts text into spans by the first font that has each character, letting neutral characters stay
 * with the span before them.
 */
#include "engine/media/FontRuns.h"

#include "engine/media/Utf8.h"

namespace eng {

bool IsScriptNeutral(char32_t cp) {
    if (cp < 0x80)
        return !((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'));
    return cp == 0xA0 || (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0xFF01 && cp <= 0xFF0F);
}

std::vector<FontSpan> SplitByFont(std::string_view utf8, int fontCount,
                                  const std::function<bool(int font, char32_t cp)>& hasGlyph) {
    std::vector<FontSpan> spans;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // With a Latin font 0 and a CJK font 1 that both have the space, a space after a Han
        // character stays in font 1. Leading neutrals and those after a -1 span go through the
        // chain search below.
        if (IsScriptNeutral(cp) && !spans.empty() && spans.back().font >= 0 &&
            hasGlyph(spans.back().font, cp)) {
            AppendUtf8(spans.back().utf8, cp);
            continue;
        }
        int font = -1;
        for (int i = 0; i < fontCount; ++i) {
            if (hasGlyph(i, cp)) {
                font = i;
                break;
            }
        }
        if (spans.empty() || spans.back().font != font)
            spans.push_back({{}, font});
        AppendUtf8(spans.back().utf8, cp);
    }
    return spans;
}

}  // namespace eng
