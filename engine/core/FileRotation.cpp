/*
 * Renames a file aside once it reaches a size limit; a missing file or a failed rename just gives
 * false.
 */
#include "engine/core/FileRotation.h"

#include <filesystem>
#include <system_error>

namespace eng {

bool RotateFileIfLarger(const std::string& path, std::uintmax_t limit) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < limit)
        return false;
    std::filesystem::rename(path, path + ".1", ec);
    return !ec;
}

}  // namespace eng
