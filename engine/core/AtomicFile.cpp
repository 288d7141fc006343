#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace eng {
namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    return prefix;
}

std::function<void(const std::string&)>& AfterWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

void SetAfterAtomicWrite(std::function<void(const std::string& path)> hook) {
    AfterWriteHook() = std::move(hook);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string hidden = TemporaryPrefix(target) + "XXXXXX";
    std::string pattern = (folder / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Fail(error, "cannot create temporary file in " + folder.string());
    // Temporary files from mkstemp are private; settings and saves are ordinary user files.
    ::fchmod(fd, 0644);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        Fail(error, "cannot open temporary file " + std::string(name.data()));
        ::close(fd);
        ::unlink(name.data());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
    ok = ok && ::fsync(::fileno(file)) == 0;
    if (!ok)
        Fail(error, "cannot write " + std::string(name.data()));
    const int savedErrno = errno;
    if (std::fclose(file) != 0 && ok)
        ok = Fail(error, "cannot close " + std::string(name.data()));
    if (!ok) {
        ::unlink(name.data());
        errno = savedErrno;
        return false;
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        Fail(error, "cannot rename " + std::string(name.data()) + " to " + path);
        ::unlink(name.data());
        return false;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (const auto& hook = AfterWriteHook())
        hook(path);
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Fail(error, "cannot open " + path);
    out.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return Fail(error, "cannot read " + path);
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& path) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = TemporaryPrefix(target);
    // mkstemp replaces the six X characters of the pattern.
    const std::size_t nameLength = prefix.size() + 6;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != nameLength || name.rfind(prefix, 0) != 0)
            continue;
        if (!entry.is_regular_file(ec))
            continue;
        if (std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

}  // namespace eng
