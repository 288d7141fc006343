#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One stretch of label text with the same markup state.
struct MarkupSpan {
    std::string text;
    // The colour of the innermost open [rrggbb] tag; none means the label's own colour.
    std::optional<Color> color;
    bool underline = false;

    friend bool operator==(const MarkupSpan&, const MarkupSpan&) = default;
};

// Splits label text at its markup: [rrggbb] or [rrggbbaa] opens a colour, [-] closes the
// innermost one, [u] and [/u] switch underlining. Anything else in brackets, and a bracket that
// is never closed, stays in the text as written. Adjacent spans with the same state are merged;
// empty spans are left out.
std::vector<MarkupSpan> ParseMarkup(std::string_view text);

// The text without its markup tags (what ParseMarkup's spans would show, joined).
std::string StripMarkup(std::string_view text);

}  // namespace eng
