/*
 * Turns label text with bracket tags into spans in a single left-to-right pass. Plain characters
 * gather in a pending run, and a recognised tag closes that run under the old state before
 * changing the colour stack or the underline count. StripMarkup runs the same parse and joins the
 * span texts, so both functions agree on what counts as a tag.
 */
#include "engine/ui/Markup.h"

#include <cctype>

namespace eng {
namespace {

bool IsHex(std::string_view s) {
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

struct Parser {
    std::vector<MarkupSpan> spans;
    std::vector<Color> colors;
    int underline = 0;
    std::string pending;

    // Must run before a state change, because the pending text belongs to the state it was read
    // under. Merging also hides tags that enclose nothing: "a[u][/u]b" gives one span "ab".
    void Flush() {
        if (pending.empty())
            return;
        std::optional<Color> color;
        if (!colors.empty())
            color = colors.back();
        const bool under = underline > 0;
        if (!spans.empty() && spans.back().color == color && spans.back().underline == under) {
            spans.back().text += pending;
        } else {
            spans.push_back({pending, color, under});
        }
        pending.clear();
    }

    // Applies the tag between brackets; false when it is not a tag we know.
    bool Apply(std::string_view tag) {
        if (tag == "-") {
            Flush();
            if (!colors.empty())
                colors.pop_back();
            return true;
        }
        if (tag == "u" || tag == "U") {
            Flush();
            ++underline;
            return true;
        }
        // Underlines are counted, so in "[u][u]x[/u]y" the y is still underlined; a surplus
        // closing tag is swallowed without effect.
        if (tag == "/u" || tag == "/U") {
            Flush();
            if (underline > 0)
                --underline;
            return true;
        }
        if ((tag.size() == 6 || tag.size() == 8) && IsHex(tag)) {
            Flush();
            colors.push_back(*Color::FromHex(tag));
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<MarkupSpan> ParseMarkup(std::string_view text) {
    Parser p;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // A '[' inside the brackets means the first '[' was plain text.
                if (tag.find('[') == std::string_view::npos && p.Apply(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is taken as text, so in "[[u]x" the scan resumes at the second
        // bracket and still finds the tag.
        p.pending += text[i];
        ++i;
    }
    p.Flush();
    return p.spans;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const MarkupSpan& span : ParseMarkup(text))
        out += span.text;
    return out;
}

}  // namespace eng
