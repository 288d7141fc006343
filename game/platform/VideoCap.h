#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// How many reward videos were watched on a calendar day, kept in a small file of its own in
// the data folder, so the daily cap of the advertising stand-in holds across restarts.
class VideoCap {
  public:
    static constexpr const char* kFileName = "videos.dat";
    static constexpr int kDefaultCap = 5;

    // The cap of the platform settings ("video_daily_cap"), 5 when missing or below 0.
    static int DailyCap();
    // Today as yyyymmdd in local time.
    static std::int32_t Today();

    // A video may be shown on `day`.
    static bool Allowed(std::int32_t day);
    // One more video watched to the end on `day`; false (logged) when it cannot be stored.
    static bool Count(std::int32_t day);
    static int Watched(std::int32_t day);

    struct Record {
        std::int32_t day = 0;
        int watched = 0;
    };
    static std::string Encode(const Record& record);
    // False with `problem` for anything the game does not write.
    static bool Decode(std::string_view text, Record& out, std::string& problem);
};

}  // namespace game
