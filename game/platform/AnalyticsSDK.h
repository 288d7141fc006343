#pragma once

#include <string>

namespace game {

// The game's wrapper of the analytics service. The stand-in appends each event as one JSON
// line to "analytics.jsonl" in the data folder, unless the player switched it off ("Analytics"
// is "0" in the settings store).
class AnalyticsSDK {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kSettingsKey = "Analytics";

    static AnalyticsSDK& Instance();
    // Back to not started (tests).
    static void Reset();

    // Starts the service with the configured client id, the channel "all" and the app version.
    void Start();
    bool Started() const { return started_; }
    // Reports a charge for a watched video; nothing before Start().
    void AddAD(const std::string& info);

    static std::string FilePath();
    // On unless switched off; read at every event, so a change counts at once.
    static bool Enabled();
    static void SetEnabled(bool enabled);

  private:
    void Append(const std::string& json);
    bool started_ = false;
    std::string userId_;
};

}  // namespace game
