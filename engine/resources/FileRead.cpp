#include "engine/resources/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace eng {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::runtime_error Failure(const std::filesystem::path& file, const std::string& reason) {
    return std::runtime_error(file.string() + ": " + reason);
}

}  // namespace

Bytes ReadFileChunked(const std::filesystem::path& file,
                      const std::function<void(std::size_t, std::size_t)>& onProgress,
                      const std::atomic<bool>* stop, std::size_t chunkBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status))
        throw Failure(file, "file not found");
    // Pipes and devices could block or never end; only plain files are read.
    if (!std::filesystem::is_regular_file(status))
        throw Failure(file, "not a regular file");
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f)
        throw Failure(file, std::string("cannot open: ") + std::strerror(errno));
    const auto expected = std::filesystem::file_size(file, ec);
    Bytes bytes;
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(expected));
    std::size_t total = ec ? 0 : static_cast<std::size_t>(expected);
    if (chunkBytes == 0)
        chunkBytes = 1;
    std::size_t done = 0;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            throw Failure(file, "read stopped");
        // A file of known size is read up to its end in the buffer made for it, then one byte
        // past it outside: the buffer is zeroed as it grows, never moves for a file that keeps
        // its size, and most files are far smaller than a chunk.
        if (done > 0 && done == total) {
            unsigned char past = 0;
            const std::size_t got = std::fread(&past, 1, 1, f.get());
            if (std::ferror(f.get()))
                throw Failure(file, std::string("read failed: ") + std::strerror(errno));
            if (got == 0)
                break;
            bytes.push_back(past);
            ++done;
        }
        const std::size_t want = done < total ? std::min(chunkBytes, total - done) : chunkBytes;
        bytes.resize(done + want);
        const std::size_t got = std::fread(bytes.data() + done, 1, want, f.get());
        done += got;
        bytes.resize(done);
        if (std::ferror(f.get()))
            throw Failure(file, std::string("read failed: ") + std::strerror(errno));
        if (onProgress)
            onProgress(done, std::max(total, done));
        if (got < want)
            break;
    }
    bytes.shrink_to_fit();
    return bytes;
}

}  // namespace eng
