/*
 * Takes an exclusive flock on a file in the data folder and ties it to an object's lifetime.
 * Acquire checks the folder, then opens and locks the file; each failure returns early through
 * Refuse with a null lock, and success returns the owner of the descriptor.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

DataFolderLock::Attempt Refuse(DataFolderLock::Problem problem, std::string detail) {
    DataFolderLock::Attempt attempt;
    attempt.problem = problem;
    attempt.detail = std::move(detail);
    return attempt;
}

// Reads errno, so it must run before another call can change it.
std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::Acquire(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        return Refuse(Problem::NotAFolder, folder + " is not a folder");
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        if (ec)
            return Refuse(Problem::CannotCreate, "cannot make " + folder + ": " + ec.message());
    }
    // Saves make new files beside the old ones, so the folder itself must take writes.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return Refuse(Problem::NotWritable, Errno("cannot write in " + folder));
    const std::string path = (fs::path(folder) / kFileName).string();
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, which
    // would hold the lock on after we close ours.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Refuse(Problem::NotWritable, Errno("cannot open " + path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, which Errno reads below.
        const int why = errno;
        ::close(fd);
        errno = why;
        if (why == EWOULDBLOCK)
            return Refuse(Problem::InUse, path + " is held by another running copy");
        return Refuse(Problem::NotWritable, Errno("cannot lock " + path));
    }
    // The holder's process id, for whoever looks at the file; the lock is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that "678" written over "12345" leaves no old digits behind. A failure
    // here does not give up the lock.
    const bool noted = ::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;
    Attempt attempt;
    attempt.lock.reset(new DataFolderLock(fd));
    return attempt;
}

// Closing releases the lock; the file stays and may be locked again.
DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace eng
