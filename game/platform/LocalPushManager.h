#pragma once

#include <string>

namespace game {

// Local notifications. The stand-in records each one in "notifications.txt" in the data
// folder and in the log.
class LocalPushManager {
  public:
    static constexpr const char* kFileName = "notifications.txt";
    // Hour 100 cancels every notification.
    static constexpr int kCancelAll = 100;

    static LocalPushManager& GetInstance();

    // Due at the next `hour`:`minute` (on `weekday` 0-6, Sunday first, or any day when -1),
    // once or every day/week, with sound, vibration 200,100,100,200,200,100 ms and a red light
    // 500 ms on, 500 ms off. SetLocalPush(100, 0) cancels all.
    void SetLocalPush(int hour, int minute, const std::string& title = "",
                      const std::string& text = "", bool repeating = false, int weekday = -1);

    static std::string FilePath();

  private:
    void Record(const std::string& line);
};

}  // namespace game
