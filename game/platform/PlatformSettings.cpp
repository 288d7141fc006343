/*
 * Loads "key = value" settings from the asset folder once and answers typed lookups. Current fills
 * a single slot through Parse and keeps it until Reset; the typed getters all start from Get and
 * return the caller's fallback when the text does not fit the type.
 */
#include "game/platform/PlatformSettings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace game {
namespace {

// Also strips "\r", so files with Windows line ends read the same; text of blanks alone gives an
// empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A null slot means not read yet, which differs from settings that were read and are empty.
std::unique_ptr<PlatformSettings>& Slot() {
    static std::unique_ptr<PlatformSettings> slot;
    return slot;
}

float GetFloatValue(const std::string& value, float fallback) {
    try {
        std::size_t used = 0;
        const float result = std::stof(value, &used);
        // The whole text must be used, so "1.5x" gives the fallback; stof throws on empty or
        // out-of-range text, which ends there too.
        return used == value.size() ? result : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

PlatformSettings& PlatformSettings::Current() {
    auto& slot = Slot();
    if (slot)
        return *slot;
    // The slot is filled before the file is looked for, so a missing file is warned about once and
    // not at every call.
    slot = std::make_unique<PlatformSettings>();
    // A plain file of the asset folder: store paths name loadable assets, and this is none.
    const std::filesystem::path& root = eng::ResourceStore::Main().Root();
    const std::optional<std::filesystem::path> file =
        root.empty() ? std::nullopt : std::optional(root / kStorePath);
    if (!file || !std::filesystem::is_regular_file(*file)) {
        eng::Log::Warning(std::string(kStorePath) +
                          ": no platform settings, services unconfigured");
        return *slot;
    }
    std::ifstream in(*file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    *slot = Parse(text, kStorePath, error);
    if (!error.empty())
        eng::Log::Error(error);
    return *slot;
}

void PlatformSettings::Reset() {
    // References returned earlier by Current() are dangling after this.
    Slot().reset();
}

PlatformSettings PlatformSettings::Parse(const std::string& text, const std::string& source,
                                         std::string& error) {
    PlatformSettings settings;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // Splits at the first "=", so "a = b=c" stores "b=c" under "a".
        const auto equals = trimmed.find('=');
        const std::string key = equals == std::string::npos ? "" : Trim(trimmed.substr(0, equals));
        // An empty key covers both a line without "=" and one such as "= 5". Either discards the
        // whole result, including the good lines before it.
        if (key.empty()) {
            error = source + ":" + std::to_string(number) + ": expected \"key = value\"";
            return {};
        }
        // A repeated key keeps its last value. "key =" stores an empty value, for which Get
        // returns "" and not the fallback.
        settings.values_[key] = Trim(trimmed.substr(equals + 1));
    }
    return settings;
}

std::string PlatformSettings::Get(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

int PlatformSettings::GetInt(const std::string& key, int fallback) const {
    const std::string value = Get(key);
    int result = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
    // Accepts "12" but not "12a", "+12" or a number too large for int.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return fallback;
    return result;
}

float PlatformSettings::GetFloat(const std::string& key, float fallback) const {
    return GetFloatValue(Get(key), fallback);
}

bool PlatformSettings::GetBool(const std::string& key, bool fallback) const {
    const std::string value = Get(key);
    // The words match in lower case only; "True" gives the fallback.
    if (value == "1" || value == "true" || value == "yes")
        return true;
    if (value == "0" || value == "false" || value == "no")
        return false;
    return fallback;
}

}  // namespace game
