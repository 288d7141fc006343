#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Replaces the file at `path` with `bytes` so that a crash leaves either the old or the new
// file: a temporary file in the same folder is written, flushed and synced, renamed over
// `path`, and the folder is synced. On failure `path` is untouched, the temporary file is
// removed and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Called after every successful WriteFileAtomically with its path, where the file system
// needs more than a sync to keep a file (browser storage is copied out to IndexedDB). One
// hook; an empty function removes it.
void SetAfterAtomicWrite(std::function<void(const std::string& path)> hook);

// Deletes the temporary files an interrupted WriteFileAtomically of `path` left beside it;
// gives how many were removed. Call only while no write of `path` can be running.
int RemoveStaleTemporaryFiles(const std::string& path);

// The whole file, or false (with `error`) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr);

}  // namespace eng
