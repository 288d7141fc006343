/*
 * Turns version list text into entries and maps, and maps back into text. Reading cuts at "#"
 * first, trims each entry, then cuts at ":", so blanks next to a ":" inside an entry stay. Writing
 * follows the map's sorted name order, so equal maps give equal text.
 */
#include "game/update/VersionList.h"

namespace game {
namespace {

// Keeps empty parts: "a::b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // With no separator left `end` is `npos`, and `substr` cuts the oversized length at the
        // end of the text.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<std::vector<std::string>> SplitVersionList(std::string_view text) {
    std::vector<std::vector<std::string>> entries;
    for (const std::string& entry : Split(text, '#')) {
        // Line breaks a server's editor may leave around entries are no part of names.
        const std::string_view trimmed = Trim(entry);
        if (!trimmed.empty())
            entries.push_back(Split(trimmed, ':'));
    }
    return entries;
}

std::string FormatVersionList(const VersionMap& entries) {
    std::string text;
    for (const auto& [name, md5] : entries) {
        if (!text.empty())
            text += '#';
        text += name;
        text += ':';
        text += md5;
    }
    return text;
}

VersionMap ReadVersionMap(std::string_view text) {
    VersionMap map;
    for (const auto& fields : SplitVersionList(text)) {
        // "a:1#b#a:2" gives only a with 2, as b has no second field.
        if (fields.size() >= 2)
            map[fields[0]] = fields[1];
    }
    return map;
}

}  // namespace game
