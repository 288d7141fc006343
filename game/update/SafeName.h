#pragma once

#include <string>
#include <string_view>

namespace game {

// Empty when `name`, taken from an update server's list or an archive, may name a file inside
// the data folder; otherwise why not: an empty name, an absolute path, a ".." part, a
// backslash, a control character, an empty or "." part, or an over-long name.
std::string WhyUnsafeName(std::string_view name);

// `text` with control characters and bytes above 0x7e shown as \xNN, for log lines.
std::string PrintableName(std::string_view text);

// 32 hexadecimal digits.
bool IsMd5Text(std::string_view text);

}  // namespace game
