#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Files that grow for ever (the log, the analytics lines) are cut at this size.
inline constexpr std::uintmax_t kRotateFileBytes = 1024 * 1024;

// When the file at `path` holds `limit` bytes or more, it becomes "<path>.1" (replacing the
// older copy) so that the next write starts a new file. True when it was rotated.
bool RotateFileIfLarger(const std::string& path, std::uintmax_t limit = kRotateFileBytes);

}  // namespace eng
