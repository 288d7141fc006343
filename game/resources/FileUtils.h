#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Small file helpers over full file-system paths. None throws: a missing file is a warning
// in the log, any other failure an error, and the result is empty.
class FileUtils {
  public:
    // True for an existing regular file (a folder is no file).
    static bool FileExists(const std::string& path);
    // Deletes the file when it exists; does nothing otherwise.
    static void DeleteFile(const std::string& path);
    // The whole file as UTF-8 text without a leading byte-order mark; "" when missing or
    // unreadable.
    static std::string LoadStringFile(const std::string& path);
    // The whole file; nothing when missing or when it cannot be opened. A read that fails
    // part way gives the bytes read so far.
    static std::optional<std::vector<std::uint8_t>> LoadByteFile(const std::string& path);
    // Creates the folder that would hold `path` (everything before its last "/"), parents
    // included; a path ending in "/" creates that folder. False (and an error) on failure.
    static bool ensureFolder(const std::string& path);
    // Replaces the file's content with `content` (UTF-8, no byte-order mark), creating its
    // folder. The old content stays intact until the new one is complete on disk. False (and
    // an error) on failure.
    static bool SaveStringFile(const std::string& path, std::string_view content);
};

}  // namespace game
