/*
 * Writes files by replacement and cleans up what interrupted writes leave behind. Both
 * WriteFileAtomically forms end in WriteReplacing, which fills a temporary file beside the target,
 * renames it into place and then runs the after-write hook. Failures pass through Fail, which
 * records the system error per thread. The removal functions recognise leftovers by name and
 * cannot tell them from a write in progress, so the two must not overlap. LoadOwnFile ties the
 * parts together: clean up, read, decode, and set a damaged file aside.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// The system error of the last failure on this thread, kept before clean-up calls change errno.
thread_local int lastFailure = 0;

bool Fail(std::string* error, const std::string& what) {
    lastFailure = errno;
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
// mkstemp replaces the six X characters of the pattern.
constexpr std::size_t kUniqueLength = 6;

// Temporary names begin with the name they replace, so tools that reserve a name reserve them.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + std::string(kTemporaryMark);
}

// Older versions hid their temporary files behind a leading dot.
std::string LegacyTemporaryPrefix(const std::filesystem::path& target) {
    return "." + TemporaryPrefix(target);
}

// The lambda takes unsigned char because isalnum is undefined for negative char values.
bool IsUniquePart(std::string_view text) {
    return text.size() == kUniqueLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

// "<name>.tmp-XXXXXX" or ".<name>.tmp-XXXXXX" of any name.
bool IsTemporaryName(std::string_view name) {
    // Keeps the subtraction below from wrapping. For "save.json.tmp-a1B2c3", 20 characters long,
    // mark is 20 - 6 - 5 = 9, where ".tmp-" starts.
    if (name.size() <= kTemporaryMark.size() + kUniqueLength)
        return false;
    const std::size_t mark = name.size() - kUniqueLength - kTemporaryMark.size();
    return name.substr(mark, kTemporaryMark.size()) == kTemporaryMark && mark > 0 &&
           IsUniquePart(name.substr(name.size() - kUniqueLength));
}

bool WriteReplacing(const std::string& path, std::string_view bytes, std::string* error);

bool RemoveRegularFile(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    // is_regular_file follows links, so the second test is needed to leave a link to a regular
    // file alone.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec))
        return false;
    return std::filesystem::remove(entry.path(), ec);
}

std::function<void(const std::string&)>& AfterWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

WriteProblem ClassifyWriteError(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return WriteProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteProblem::NoPermission;
        default:
            return WriteProblem::Other;
    }
}

void SetAfterAtomicWrite(std::function<void(const std::string& path)> hook) {
    AfterWriteHook() = std::move(hook);
}

void AnnounceWrite(const std::string& path) {
    if (AfterWriteHook())
        AfterWriteHook()(path);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomically(path, bytes, error, nullptr);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         int* errorNumber) {
    lastFailure = 0;
    const bool written = WriteReplacing(path, bytes, error);
    // Uses the recorded value because the clean-up after a failure may have changed errno.
    if (errorNumber)
        *errorNumber = written ? 0 : lastFailure;
    return written;
}

namespace {

bool WriteReplacing(const std::string& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary file shares the target's folder because rename cannot cross file systems.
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
        // Without a stream the descriptor must be closed by hand; from here on fclose closes it.
        // The error is recorded first because close and unlink can change errno.
        Fail(error, "cannot open temporary file " + std::string(name.data()));
        ::close(fd);
        ::unlink(name.data());
        return false;
    }
    // Each step runs only if the last one worked: fflush hands the buffered bytes to the system,
    // and only then can fsync push them to storage. Empty input passes, as 0 bytes written equals
    // size 0.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
    ok = ok && ::fsync(::fileno(file)) == 0;
    if (!ok)
        Fail(error, "cannot write " + std::string(name.data()));
    const int savedErrno = errno;
    // The stream is closed even after a failed write, but a close error is reported only if
    // nothing failed before it, so the first error stands.
    if (std::fclose(file) != 0 && ok)
        ok = Fail(error, "cannot close " + std::string(name.data()));
    if (!ok) {
        ::unlink(name.data());
        errno = savedErrno;
        return false;
    }
    // The rename must follow the sync; the other way round, a crash could leave the target name on
    // incomplete content.
    if (std::rename(name.data(), path.c_str()) != 0) {
        Fail(error, "cannot rename " + std::string(name.data()) + " to " + path);
        ::unlink(name.data());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. The new file is already in
    // place, so a failure here does not fail the write.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (const auto& hook = AfterWriteHook())
        hook(path);
    return true;
}

}  // namespace

std::string KeepDamagedAside(const std::string& path, std::string_view what,
                             const std::string& problem) {
    const std::string aside = FreeDamagedCopyName(path);
    std::error_code ec;
    // rename would replace an existing file, hence the free name chosen above.
    std::filesystem::rename(path, aside, ec);
    Log::Error(std::string(what) + " " + path + " is damaged (" + problem + "); " +
               (ec ? "it could not be moved aside: " + ec.message() : "it was kept as " + aside));
    return ec ? path : aside;
}

bool LoadOwnFile(const std::string& path, std::string_view what,
                 const std::function<bool(const std::string& text, std::string& problem)>& decode,
                 std::optional<std::string>& keptAs) {
    RemoveStaleTemporaryFiles(path);
    std::error_code ec;
    // keptAs is left alone here, which lets the caller tell a missing file from a damaged one.
    if (!std::filesystem::exists(path, ec))
        return false;
    std::string text;
    std::string problem;
    if (ReadWholeFile(path, text, &problem) && decode(text, problem))
        return true;
    keptAs = KeepDamagedAside(path, what, problem);
    return false;
}

// A failed open leaves `out` as it was; a failed read can leave part of the file in it.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Fail(error, "cannot open " + path);
    out.clear();
    char buffer[65536];
    std::size_t n;
    // A 70000-byte file takes two rounds, 65536 and 4464 bytes. A count of 0 means either the end
    // or an error, so ferror decides below.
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
    const std::string prefixes[] = {TemporaryPrefix(target), LegacyTemporaryPrefix(target)};
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Prefix and exact length together tie the match to this target: for "a.json",
        // "a.json.tmp-Ab12Cd" matches and "a.json.bak.tmp-Ab12Cd" does not.
        const bool ours = std::any_of(std::begin(prefixes), std::end(prefixes), [&](auto& p) {
            return name.size() == p.size() + kUniqueLength && name.rfind(p, 0) == 0 &&
                   IsUniquePart(std::string_view(name).substr(p.size()));
        });
        if (ours && RemoveRegularFile(entry))
            ++removed;
    }
    return removed;
}

int RemoveStaleTemporaryFilesIn(const std::string& folder, int maxDepth) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec);
    for (const std::filesystem::recursive_directory_iterator end; !ec && it != end;
         it.increment(ec)) {
        // Entries directly in the folder have depth 0, so a maxDepth of 0 enters no subfolder and
        // 1 enters only the first level.
        if (maxDepth >= 0 && it.depth() >= maxDepth)
            it.disable_recursion_pending();
        if (IsTemporaryName(it->path().filename().string()) && RemoveRegularFile(*it))
            ++removed;
    }
    return removed;
}

std::string FreeDamagedCopyName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string stem = path + ".damaged-" + stamp;
    std::string name = stem;
    auto taken = [](const std::string& candidate) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link still counts as taken. A name
        // whose status cannot be read counts as free, which ends the loop.
        const auto type = std::filesystem::symlink_status(candidate, ec).type();
        return !ec && type != std::filesystem::file_type::not_found;
    };
    // The stamp counts whole seconds; a second copy within the same second gets "-2", a third
    // "-3".
    for (int n = 2; taken(name); ++n)
        name = stem + "-" + std::to_string(n);
    return name;
}

}  // namespace eng
