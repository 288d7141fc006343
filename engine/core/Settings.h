#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// The key-value settings store: string and integer values by key, kept in a text file
// (format in engine/core/README.md). Every change is written at once, atomically. A damaged
// file keeps its readable entries, logs a warning per bad line (file and line) and is copied
// aside to "<file>.damaged-<time>" before it is first rewritten; when that copy fails, nothing
// is written over it. A file larger than kMaxFileBytes is moved aside unread.
class Settings {
  public:
    // Far more than any real settings file; a larger one is damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

    // Opens (or starts) the store kept in `filePath`; a missing file is an empty store.
    explicit Settings(std::string filePath);

    // The process-wide store in AppPaths::PersistentDataPath() + "/settings.txt", opened on
    // first use.
    static Settings& Instance();
    // Drops the process-wide store so the next Instance() opens it again (tests).
    static void ResetInstance();

    const std::string& FilePath() const { return path_; }

    // The value, or `fallback` when the key is missing or holds the other kind.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file when something changed since the last write; false when that failed.
    bool Save();
    // The last write failed or was refused; changes are kept in memory.
    bool Dirty() const { return dirty_; }

  private:
    void Load();
    void MoveAsideUnread(std::uintmax_t size);
    bool Write();

    using Value = std::variant<std::string, int>;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The file on disk is damaged and has not been copied aside: never overwrite it.
    bool protectFile_ = false;
};

}  // namespace eng
