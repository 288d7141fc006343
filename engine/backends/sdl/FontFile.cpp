/*
 * Holds a font file's bytes, mapped natively or read whole in the browser build, and hands out SDL
 * streams over them. A stream only points into the bytes, so the FontFile must outlive it.
 */
#include "engine/backends/sdl/FontFile.h"

#include <climits>
#include <fstream>
#include <iterator>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace eng {

std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
    // The private constructor rules out std::make_shared.
    std::shared_ptr<FontFile> file(new FontFile());
#ifndef __EMSCRIPTEN__
    // Mapped, the pages of a large collection count only once they are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Starting from MAP_FAILED sends a failed fstat, an empty file and one too large for Stream's
    // int size to the same null return.
    void* data = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT_MAX)
        data =
            ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    // The mapping stays valid after its descriptor is closed.
    file->data_ = data;
    file->size_ = static_cast<std::size_t>(info.st_size);
    file->mapped_ = true;
#else
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    file->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file->bytes_.empty() || file->bytes_.size() >= INT_MAX)
        return nullptr;
    file->data_ = file->bytes_.data();
    file->size_ = file->bytes_.size();
#endif
    return file;
}

FontFile::~FontFile() {
#ifndef __EMSCRIPTEN__
    // Still false when Open gave up early, so there is nothing to unmap.
    if (mapped_)
        ::munmap(const_cast<void*>(data_), size_);
#endif
}

SDL_RWops* FontFile::Stream() const {
    return SDL_RWFromConstMem(data_, static_cast<int>(size_));
}

}  // namespace eng
