/*
 * Turns a notification request into one line of text, checks its time, and appends it to a file
 * and the log. Nothing is scheduled here; cancelling adds a line too and leaves the earlier ones
 * in place.
 */
#include "game/platform/LocalPushManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"

namespace game {

LocalPushManager& LocalPushManager::GetInstance() {
    static LocalPushManager instance;
    return instance;
}

std::string LocalPushManager::FilePath() {
    return (std::filesystem::path(eng::AppPaths::PersistentDataPath()) / kFileName).string();
}

void LocalPushManager::SetLocalPush(int hour, int minute, const std::string& title,
                                    const std::string& text, bool repeating, int weekday) {
    // Tested before the range check, which would refuse hour 100. The other arguments are ignored.
    if (hour == kCancelAll) {
        Record("cancel all");
        return;
    }
    // A weekday of -1 means any day and passes; a refused request is logged but not recorded in
    // the file.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || weekday < -1 || weekday > 6) {
        eng::Log::Error("local notification: no such time " + std::to_string(hour) + ":" +
                        std::to_string(minute) + " weekday " + std::to_string(weekday));
        return;
    }
    char when[16];
    // Pads to two digits, so 7 and 5 give "07:05"; the check above keeps this within the buffer.
    std::snprintf(when, sizeof when, "%02d:%02d", hour, minute);
    std::string line = std::string("at ") + when;
    if (weekday >= 0)
        line += " weekday " + std::to_string(weekday);
    line += repeating ? " repeating" : " once";
    line += " sound vibrate 200,100,100,200,200,100 light red 500/500";
    line += " \"" + title + "\" \"" + text + "\"";
    Record(line);
}

void LocalPushManager::Record(const std::string& line) {
    eng::Log::Message("local notification: " + line);
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    out << line << '\n';
    if (!out)
        eng::Log::Error(FilePath() + ": cannot record the local notification");
}

}  // namespace game
