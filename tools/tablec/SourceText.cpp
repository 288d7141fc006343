/*
 * Small text helpers used by both source parsers: they cut paths and file text into pieces and
 * turn digits into numbers. The views they return point into the caller's text, so that text must
 * outlive them.
 */
#include "tools/tablec/SourceText.h"

#include <charconv>

namespace tablec {

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // When the last line has no line end, end is the text size, so start moves past it and the
        // loop stops. "a\n\nb" gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    const std::string_view blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    // from_chars takes a minus sign but no plus, so a plus is dropped first. "+-5" keeps its plus
    // and fails; dropping it would let -5 through.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops early at the x and 2147483648 is out of range, so both give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tablec
