#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The MD5 of `bytes` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace game
