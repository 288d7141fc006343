#pragma once

#include <string>

namespace eng {

class Settings;

// A random identifier of this installation (32 lowercase hex digits), made once and kept in
// the settings under "InstallId". It stands in for the device's unique identifier; no
// hardware id is read.
class InstallId {
  public:
    static constexpr const char* kSettingsKey = "InstallId";
    // The stored id, or a new one (stored and saved) when missing or malformed.
    static std::string Get(Settings& settings);
    // Get(Settings::Instance()).
    static std::string Get();
};

}  // namespace eng
