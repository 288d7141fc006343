#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Unpacks gzip data (one or more members). Throws std::runtime_error for data that is not
// gzip, is corrupt or truncated, has bytes after the last member, or unpacks to more than
// `maxOutput` bytes.
std::string Gunzip(std::string_view packed, std::size_t maxOutput);

}  // namespace game
