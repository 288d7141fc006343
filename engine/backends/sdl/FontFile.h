#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A font file's bytes, held once in memory (mapped where the system can) for every face opened
// from it: FreeType then reads glyphs from memory instead of seeking and reading the file.
class FontFile {
  public:
    // Null when the file cannot be read.
    static std::shared_ptr<const FontFile> Open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // A new stream over the bytes, for TTF_OpenFontIndexRW to close with its font.
    SDL_RWops* Stream() const;
    std::size_t Size() const { return size_; }

  private:
    FontFile() = default;
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    // Only where files are mapped: the browser build reads them into `bytes_`.
    [[maybe_unused]] bool mapped_ = false;
    std::vector<unsigned char> bytes_;
};

}  // namespace eng
