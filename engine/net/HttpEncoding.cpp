/*
 * Builds form bodies and URL paths on one percent encoder, whose two flags decide what happens to
 * slashes and spaces.
 */
#include "engine/net/HttpTransfer.h"

#include <cctype>

namespace eng {
namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(const std::string& text, bool keepSlash, bool spaceAsPlus) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up are valid for isalnum and as table indexes: 0xE9
    // becomes "%E9".
    for (unsigned char c : text) {
        if (IsUnreserved(c) || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out;
}

}  // namespace

std::string EncodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty())
            out += '&';
        out += PercentEncode(name, false, true);
        out += '=';
        out += PercentEncode(value, false, true);
    }
    return out;
}

// Expects a path not yet encoded: "%" is escaped too, so "%20" would become "%2520".
std::string EncodeUrlPath(const std::string& path) {
    return PercentEncode(path, true, false);
}

}  // namespace eng
