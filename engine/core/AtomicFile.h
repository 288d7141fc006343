#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Replaces the file at `path` with `bytes` so that a crash leaves either the old or the new
// file: a temporary file in the same folder is written, flushed and synced, renamed over
// `path`, and the folder is synced. On failure `path` is untouched, the temporary file is
// removed and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Why a write failed, in the terms a player is told.
enum class WriteProblem { DiskFull, NoPermission, Other };
WriteProblem ClassifyWriteError(int errorNumber);

// WriteFileAtomically that also gives the system error number of a failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         int* errorNumber);
// Called after every successful WriteFileAtomically with its path, where the file system
// needs more than a sync to keep a file (browser storage is copied out to IndexedDB). One
// hook; an empty function removes it.
void SetAfterAtomicWrite(std::function<void(const std::string& path)> hook);
// Runs that hook for files put in place some other way (renamed into `path`).
void AnnounceWrite(const std::string& path);

// Deletes the temporary files an interrupted WriteFileAtomically of `path` left beside it;
// gives how many were removed. Call only while no write of `path` can be running.
int RemoveStaleTemporaryFiles(const std::string& path);

// The same for every file of `folder` and of its subfolders down to `maxDepth` levels (-1: all),
// whatever it replaced. Call only while nothing writes there (the data folder, once its lock is
// held).
int RemoveStaleTemporaryFilesIn(const std::string& folder, int maxDepth = -1);

// A free name beside `path` for keeping a damaged copy of it: "<path>.damaged-<UTC time>", with
// "-2", "-3" ... added when that is taken, so older copies are never written over.
std::string FreeDamagedCopyName(const std::string& path);

// Moves the damaged file at `path` aside under a free name and logs it as `what` with `problem`;
// the name it was kept as, or `path` itself when it could not be moved.
std::string KeepDamagedAside(const std::string& path, std::string_view what,
                             const std::string& problem);

// Reads a file the game writes itself, on the thread that writes it: false when there is none or
// it is damaged. Temporary files of writes cut off are removed first; a file that cannot be read
// or `decode`d is kept aside (logged as `what`) and the name it was kept as goes to `keptAs`.
bool LoadOwnFile(const std::string& path, std::string_view what,
                 const std::function<bool(const std::string& text, std::string& problem)>& decode,
                 std::optional<std::string>& keptAs);

// The whole file, or false (with `error`) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr);

}  // namespace eng
