/*
 * Checks and prints text that comes from outside, byte by byte and without touching the disk.
 */
#include "game/update/SafeName.h"

#include <algorithm>
#include <cctype>

namespace game {

std::string WhyUnsafeName(std::string_view name) {
    if (name.empty())
        return "empty name";
    if (name.size() > 1024)
        return "name longer than 1024 bytes";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return "control character in name";
        if (c == '\\')
            return "backslash in name";
    }
    if (name.front() == '/')
        return "absolute path";
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..")
            return "\"..\" in path";
        if (part.empty() || part == ".")
            return "empty or \".\" path part";
        start = end + 1;
    }
    return "";
}

std::string PrintableName(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, as \x5c, so that an escape in the output cannot be
        // confused with the same characters in the input.
        if (c < 0x20 || c > 0x7e || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsMd5Text(std::string_view text) {
    if (text.size() != 32)
        return false;
    for (unsigned char c : text) {
        if (!std::isxdigit(c))
            return false;
    }
    return true;
}

}  // namespace game
