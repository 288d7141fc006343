#pragma once

#include <map>
#include <optional>
#include <string>

namespace game {

// The platform services' configuration: "key = value" lines, "#" comments. The values are
// identifiers and keys of the services; they are never written to the log.
class PlatformSettings {
  public:
    // The store path of the shipped file in the asset folder.
    static constexpr const char* kStorePath = "Config/platform.ini";

    // The settings in use: read from the asset folder on first use, empty when missing.
    static PlatformSettings& Current();
    // Forgets the settings in use (tests, or a new asset folder).
    static void Reset();

    // Reads the text; a line without "=" is an error naming `source` and the line number.
    static PlatformSettings Parse(const std::string& text, const std::string& source,
                                  std::string& error);

    std::string Get(const std::string& key, const std::string& fallback = "") const;
    // The value as a whole number, or `fallback` when missing or not a number.
    int GetInt(const std::string& key, int fallback) const;
    float GetFloat(const std::string& key, float fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;
    void Set(const std::string& key, const std::string& value) { values_[key] = value; }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace game
