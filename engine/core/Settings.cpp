/*
 * Loads a line-based text file into a sorted map of strings and integers, answers reads from
 * memory and rewrites the whole file on each change. Write encodes keys and string values with
 * Escape so that an entry stays on one line, and Load decodes them with Unescape. The setters
 * update the map, set dirty_ and call Write, which clears the flag only on success. Load sets
 * protectFile_ when it could not take in the whole file and no copy was kept elsewhere; from then
 * on Write refuses to touch the file.
 */
#include "engine/core/Settings.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kMaxReportedLines = 10;

// Line breaks are always escaped, because Load splits at '\n' and drops a trailing '\r'. Spaces
// are escaped only in keys, since the first space after the "s " or "i " prefix ends the key: key
// "a b" with value "c d" is written as "s a\sb c d".
std::string Escape(std::string_view text, bool escapeSpaces) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += escapeSpaces ? "\\t" : "\t";
                break;
            case ' ':
                out += escapeSpaces ? "\\s" : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape for keys and values alike. An unknown escape or a backslash at the very end
// fails, and `out` may then hold a partial result, so callers drop it.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::unique_ptr<Settings>& GlobalStore() {
    static std::unique_ptr<Settings> store;
    return store;
}

}  // namespace

Settings::Settings(std::string filePath) : path_(std::move(filePath)) {
    Load();
}

Settings& Settings::Instance() {
    auto& store = GlobalStore();
    if (!store)
        store = std::make_unique<Settings>(AppPaths::PersistentDataPath() + "/settings.txt");
    return *store;
}

// Destroys the store without writing, so changes still marked dirty are lost and references from
// Instance() must not be used afterwards.
void Settings::ResetInstance() {
    GlobalStore().reset();
}

void Settings::Load() {
    // Writes cut off by a kill leave their temporary files; no other write of this file runs.
    RemoveStaleTemporaryFiles(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec))
        return;
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    // When the size cannot be determined, loading goes on and the outcome of ReadWholeFile
    // decides.
    if (!ec && size > kMaxFileBytes) {
        MoveAsideUnread(size);
        return;
    }
    std::string text;
    std::string error;
    if (!ReadWholeFile(path_, text, &error)) {
        Log::Warning("Settings file " + path_ + " cannot be read (" + error +
                     "); starting with empty settings");
        // The unread file may hold good entries that the empty map lacks, and a write would wipe
        // them out.
        protectFile_ = true;
        return;
    }

    int lineNumber = 0;
    int damaged = 0;
    // Counts every bad line but logs only the first kMaxReportedLines, so a badly damaged file
    // cannot flood the log. The count decides after the loop whether a copy is made.
    auto reject = [&](const std::string& reason) {
        if (++damaged <= kMaxReportedLines) {
            Log::Warning("Settings file " + path_ + " line " + std::to_string(lineNumber) + ": " +
                         reason + "; entry skipped");
        }
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        // Without a final newline this lands one past the end of the text, which still ends the
        // loop.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') {
            reject("not an entry");
            continue;
        }
        const std::string_view rest = line.substr(2);
        const std::size_t gap = rest.find(' ');
        // A gap at 0 means an empty key. A gap at the very end is accepted: "s name " is a string
        // entry with an empty value.
        if (gap == 0 || gap == std::string_view::npos) {
            reject("no value");
            continue;
        }
        std::string key;
        if (!Unescape(rest.substr(0, gap), key)) {
            reject("bad escape in key");
            continue;
        }
        const std::string_view valueText = rest.substr(gap + 1);
        if (line[0] == 'i') {
            int value = 0;
            const auto [end2, err] =
                std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
            // from_chars stops at the first character it cannot use, so the end check is what
            // turns down "12x"; a number too large for int comes back as an error.
            if (err != std::errc() || end2 != valueText.data() + valueText.size()) {
                reject("bad integer");
                continue;
            }
            // A key that appears twice keeps its last valid entry, whichever kind that is.
            values_[key] = value;
        } else {
            std::string value;
            if (!Unescape(valueText, value)) {
                reject("bad escape in value");
                continue;
            }
            values_[key] = std::move(value);
        }
    }
    if (damaged == 0)
        return;
    if (damaged > kMaxReportedLines) {
        Log::Warning("Settings file " + path_ + ": " + std::to_string(damaged - kMaxReportedLines) +
                     " more damaged lines skipped");
    }
    // Copied rather than moved, so the original stays in place until a later write replaces it.
    const std::string aside = FreeDamagedCopyName(path_);
    std::filesystem::copy_file(path_, aside, ec);
    if (ec) {
        Log::Error("Settings file " + path_ + " is damaged and cannot be copied to " + aside +
                   " (" + ec.message() + "); it will not be overwritten");
        protectFile_ = true;
    } else {
        Log::Warning("Settings file " + path_ + " is damaged; a copy was kept as " + aside);
    }
}

// Renaming frees path_, so the store starts empty and can write a new file there. If the rename
// fails, the old file is still at path_ and has to be protected.
void Settings::MoveAsideUnread(std::uintmax_t size) {
    const std::string aside = FreeDamagedCopyName(path_);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    const std::string what = "Settings file " + path_ + " is " + std::to_string(size) +
                             " bytes long, more than " + std::to_string(kMaxFileBytes) +
                             "; it is damaged and was not read";
    if (ec) {
        Log::Error(what + ", and it cannot be moved to " + aside + " (" + ec.message() +
                   "); it will not be overwritten");
        protectFile_ = true;
    } else {
        Log::Warning(what + "; it was kept as " + aside);
    }
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(fallback);
    }
    return std::get<std::string>(it->second);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second))
        return fallback;
    return std::get<int>(it->second);
}

namespace {

// An empty key could not be told apart from a damaged line once written.
bool RefuseEmptyKey(std::string_view key) {
    if (!key.empty())
        return false;
    Log::Error("Settings: an empty key cannot be stored");
    return true;
}

}  // namespace

void Settings::SetString(std::string_view key, std::string_view value) {
    if (RefuseEmptyKey(key))
        return;
    const auto it = values_.find(key);
    // Kind and value must both match to skip the write: replacing the integer 5 with the string
    // "5" is a change.
    if (it != values_.end() && std::holds_alternative<std::string>(it->second) &&
        std::get<std::string>(it->second) == value) {
        return;
    }
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
    Write();
}

void Settings::SetInt(std::string_view key, int value) {
    if (RefuseEmptyKey(key))
        return;
    const auto it = values_.find(key);
    if (it != values_.end() && std::holds_alternative<int>(it->second) &&
        std::get<int>(it->second) == value) {
        return;
    }
    values_[std::string(key)] = value;
    dirty_ = true;
    Write();
}

bool Settings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirty_ = true;
    Write();
}

void Settings::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
    Write();
}

bool Settings::Save() {
    return !dirty_ || Write();
}

// Writes the full map, so one success also saves the changes that earlier failures left in memory.
// A refusal or failure leaves dirty_ set, which makes Save try again.
bool Settings::Write() {
    if (protectFile_) {
        Log::Error("Settings not saved: " + path_ + " is damaged and was not copied aside");
        return false;
    }
    // The leading '#' makes Load skip this line.
    std::string text = "# tencards settings\n";
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value)) {
            text += "i " + Escape(key, true) + " " + std::to_string(*number) + "\n";
        } else {
            text +=
                "s " + Escape(key, true) + " " + Escape(std::get<std::string>(value), false) + "\n";
        }
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // A bare file name has no parent folder to create. The error code is not checked, because a
    // folder that is still missing makes the write below fail.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!WriteFileAtomically(path_, text, &error)) {
        Log::Error("Settings not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
