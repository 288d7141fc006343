#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The daily run: one seed a calendar day (UTC), the same for every player, and one scored try a
// day. The day's try is kept in a small file of its own in the data folder.
class DailyRun {
  public:
    static constexpr const char* kFileName = "daily.dat";
    static constexpr std::int32_t kVersion = 1;

    // Today as yyyymmdd in UTC, or the day set by SetToday.
    static std::int32_t Today();
    // Fixes "today" for tests and scripts; 0 goes back to the clock.
    static void SetToday(std::int32_t day);
    // "2026-12-26"; an impossible day gives "?".
    static std::string DayText(std::int32_t day);
    // yyyymmdd from "2026-12-26" or "20261226"; nothing for anything else.
    static std::optional<std::int32_t> ParseDay(std::string_view text);
    // The day's seed, from the date alone: the 32-bit FNV-1a hash of DayText(day), folded into
    // 10000000 to 99999999 (hash mod 90000000, plus 10000000).
    static std::uint32_t SeedOf(std::int32_t day);
    // The day's stage: the first stage of the table the player has unlocked (every player has
    // the first one), 0 when none.
    static std::int32_t StageOf();

    // The scored try of one day.
    struct Record {
        std::int32_t day = 0;
        std::uint32_t seed = 0;
        std::int32_t stage = 0;
        // The try's score, or kUnfinished while it is being played (or when it never ended).
        std::int32_t score = kUnfinished;
        bool operator==(const Record&) const = default;
    };
    static constexpr std::int32_t kUnfinished = -1;

    static std::string Encode(const Record& record);
    // False with `problem` for anything the game does not write.
    static bool Decode(std::string_view text, Record& out, std::string& problem);

    static std::string Path();
    // The stored try; nothing when there is none. A damaged file is moved aside (the notice is
    // kept for TakeDamageNotice) and counts as none.
    static std::optional<Record> Load();
    // Today's try, when it was made.
    static std::optional<Record> TodaysTry();
    // The scored try of `day` begins: the day's try is used from now on, even if the game is
    // closed before the run ends. False (logged) when it cannot be written.
    static bool Begin(std::int32_t day, std::uint32_t seed, std::int32_t stage);
    // The scored try of `day` ended with `score`. False (logged) when it cannot be written.
    static bool Finish(std::int32_t day, std::int32_t score);

    // Where the damaged file the last Load found was kept, once.
    static std::optional<std::string> TakeDamageNotice();
};

}  // namespace game
