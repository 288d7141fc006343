/*
 * Writes analytics events as JSON lines to a file in the data folder. Start records the launch and
 * the user id, which AddAD later needs for its order number, and both go through Append, where the
 * on/off setting is checked.
 */
#include "game/platform/AnalyticsSDK.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/AppPaths.h"
#include "engine/core/FileRotation.h"
#include "engine/core/InstallId.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/platform/PlatformSettings.h"

namespace game {
namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

AnalyticsSDK& AnalyticsSDK::Instance() {
    static AnalyticsSDK instance;
    return instance;
}

void AnalyticsSDK::Reset() {
    Instance() = AnalyticsSDK{};
}

std::string AnalyticsSDK::FilePath() {
    return (std::filesystem::path(eng::AppPaths::PersistentDataPath()) / kFileName).string();
}

void AnalyticsSDK::Start() {
    if (started_)
        return;
    // Set even when the player has switched analytics off; switching it on later lets rewards
    // through but adds no start line.
    started_ = true;
    userId_ = eng::InstallId::Get();
    const bool configured = !PlatformSettings::Current().Get("analytics_client_id").empty();
    Append("{\"event\":\"start\",\"configured\":" + std::string(configured ? "true" : "false") +
           ",\"channel\":\"all\",\"version\":" + Quoted(TC_APP_VERSION) +
           ",\"user\":" + Quoted(userId_) + "}");
}

bool AnalyticsSDK::Enabled() {
    return eng::Settings::Instance().GetString(kSettingsKey, "1") != "0";
}

void AnalyticsSDK::SetEnabled(bool enabled) {
    eng::Settings::Instance().SetString(kSettingsKey, enabled ? "1" : "0");
}

// A watched video earns no money, so the line names the reward and no amount or currency.
void AnalyticsSDK::AddAD(const std::string& info) {
    if (!started_)
        return;
    // The fraction is cut off: a reward 75.9 seconds in gets the order "75" followed by the user
    // id.
    const auto seconds = static_cast<long long>(eng::Time::TimeSinceStart());
    Append("{\"event\":\"ad_reward\",\"order\":" + Quoted(std::to_string(seconds) + userId_) +
           ",\"product\":\"ad\",\"payment\":" + Quoted(info) + "}");
}

void AnalyticsSDK::Append(const std::string& json) {
    if (!Enabled())
        return;
    // The events are a stand-in's record, not progress: one older file is enough.
    eng::RotateFileIfLarger(FilePath());
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    out << json << '\n';
    if (!out)
        eng::Log::Error(FilePath() + ": cannot write the analytics event");
}

}  // namespace game
