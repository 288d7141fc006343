#pragma once

#include <memory>
#include <string>

namespace eng {

// Holds the advisory lock file "tencards.lock" of a data folder for as long as it lives, so
// that a second copy of the game on the same folder is refused instead of breaking saves.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "tencards.lock";

    enum class Problem {
        None,
        // The path names something that is not a folder.
        NotAFolder,
        // The folder does not exist and cannot be made.
        CannotCreate,
        // Files cannot be made or written in the folder.
        NotWritable,
        // Another process holds the lock.
        InUse,
    };

    struct Attempt {
        std::unique_ptr<DataFolderLock> lock;
        Problem problem = Problem::None;
        // The system's reason, for the log.
        std::string detail;
    };

    // Makes the folder when missing, checks that it can be written and takes the lock.
    static Attempt Acquire(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace eng
