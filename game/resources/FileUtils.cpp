/*
 * Reports the outcome of file-system and C stdio calls as plain return values and log lines. The
 * readers and DeleteFile ask FileExists first, which turns folders and missing paths away, while
 * SaveStringFile passes through ensureFolder before it writes. No state is kept between calls, and
 * a file may still change after the check, so the later steps test their own results too.
 */
#include "game/resources/FileUtils.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace game {
namespace {

struct FileCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Call this right after the failing C call: a later library call may overwrite errno.
std::string ErrnoText(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

}  // namespace

bool FileUtils::FileExists(const std::string& path) {
    // The error_code overload reports failure without throwing; a path that cannot be examined
    // then counts as no file.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void FileUtils::DeleteFile(const std::string& path) {
    if (!FileExists(path))
        return;
    std::error_code ec;
    // remove returns false with no error set when the file vanished after the check; that is the
    // wanted end state, so only a real error is logged.
    if (!std::filesystem::remove(path, ec) && ec)
        eng::Log::Error(" FileUtils  DeleteFile " + path + ": " + ec.message());
}

std::string FileUtils::LoadStringFile(const std::string& path) {
    if (!FileExists(path)) {
        eng::Log::Warning("LoadStringFile. Path Inexistent: " + path);
        return "";
    }
    std::string text;
    std::string error;
    if (!eng::ReadWholeFile(path, text, &error)) {
        eng::Log::Error(" FileUtils  LoadStringFile " + error);
        return "";
    }
    // Drops the three-byte UTF-8 mark so parsers see the first real character: EF BB BF 41 becomes
    // "A", and a file holding only the mark gives "".
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

std::optional<std::vector<std::uint8_t>> FileUtils::LoadByteFile(const std::string& path) {
    if (!FileExists(path)) {
        eng::Log::Warning("LoadByteFile. Path Inexistent: " + path);
        return std::nullopt;
    }
    FileHandle f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        eng::Log::Error(" FileUtils  LoadByteFile " + ErrnoText(path));
        return std::nullopt;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        eng::Log::Error(" FileUtils  LoadByteFile " + path + ": " + ec.message());
        return std::nullopt;
    }
    // The buffer is sized once from the file's length, so bytes appended after that are not read.
    // An empty file yields an empty vector, which callers can tell apart from nullopt.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (got < bytes.size()) {
        const std::string reason =
            std::ferror(f.get()) ? ErrnoText(path) : path + ": file ended early";
        eng::Log::Error(" FileUtils  LoadByteFile " + reason);
        // Cuts off the zero-filled tail: if 10 bytes were expected and 6 arrived, the result holds
        // 6.
        bytes.resize(got);
    }
    return bytes;
}

bool FileUtils::ensureFolder(const std::string& path) {
    if (path.empty())
        return true;
    // "a/b/c.txt" leads to folder "a/b", while "c.txt" and "/c.txt" need none. Only '/' counts as
    // a separator here.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code checkEc;
    // create_directories also returns false when the folder already exists, so its return value is
    // ignored and the folder itself is checked.
    if (ec || !std::filesystem::is_directory(folder, checkEc)) {
        eng::Log::Error(" FileUtils  ensureFolder " + folder + ": " +
                        (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

bool FileUtils::SaveStringFile(const std::string& path, std::string_view content) {
    if (!ensureFolder(path))
        return false;
    std::string error;
    if (!eng::WriteFileAtomically(path, content, &error)) {
        eng::Log::Error(" FileUtils  SaveStringFile " + error);
        return false;
    }
    return true;
}

}  // namespace game
