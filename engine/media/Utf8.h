#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The code points of `utf8`; each malformed byte becomes U+FFFD, so no input is lost silently.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace eng
