#pragma once

#include <string>

namespace game {

// The game's wrapper of the analytics service. The stand-in appends each event as one JSON
// line to "analytics.jsonl" in the data folder.
class AnalyticsSDK {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static AnalyticsSDK& Instance();
    // Back to not started (tests).
    static void Reset();

    // Starts the service with the configured client id, the channel "all" and the app version.
    void Start();
    bool Started() const { return started_; }
    // Reports a charge for a watched video; nothing before Start().
    void AddAD(const std::string& info);

    static std::string FilePath();

  private:
    void Append(const std::string& json);
    bool started_ = false;
    std::string userId_;
};

}  // namespace game
