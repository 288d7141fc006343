#pragma once

#include "engine/resources/Asset.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace eng {

// Reads a regular file in chunks. `onProgress(done, total)` runs after each chunk; `stop`, when
// given and set, ends the read early. Throws std::runtime_error naming the file and the reason
// (missing, not a regular file, cannot open, read failure, stopped).
Bytes ReadFileChunked(const std::filesystem::path& file,
                      const std::function<void(std::size_t, std::size_t)>& onProgress = {},
                      const std::atomic<bool>* stop = nullptr, std::size_t chunkBytes = 1 << 18);

}  // namespace eng
