/*
 * Keeps the single daily run: its day, seed, stage and score, in a file of one header line and one
 * record line. Begin stores an unfinished try, Finish loads it and adds the score, and TodaysTry
 * returns it only while its day is still today. Load checks the file through Decode, and any
 * damage notice waits until TakeDamageNotice collects it. Days are yyyymmdd numbers throughout.
 */
#include "game/player/DailyRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/player/GameData.h"
#include "game/player/KeyValueWords.h"
#include "game/resources/FilePath.h"
#include "game/tables/DataManager.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "tencards-daily ";

// A day set by SetToday; 0 means that the clock decides.
std::int32_t& FixedToday() {
    static std::int32_t day = 0;
    return day;
}

std::optional<std::string>& PendingDamage() {
    static std::optional<std::string> keptAs;
    return keptAs;
}

// Splits the number and checks it against the calendar: 20240229 gives 2024, 2 and 29 and passes,
// while 20230229 does not.
bool ValidDay(std::int32_t day) {
    const int year = day / 10000;
    const int month = day / 100 % 100;
    const int date = day % 100;
    // The month must be checked before it is used as an index into kDays.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || date < 1)
        return false;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return date <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool Write(const DailyRun::Record& record) {
    const std::string path = DailyRun::Path();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!eng::WriteFileAtomically(path, DailyRun::Encode(record), &error)) {
        eng::Log::Error("DailyRun: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

std::int32_t DailyRun::Today() {
    if (FixedToday() != 0)
        return FixedToday();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // Uses UTC, so the day changes at the same moment in every time zone.
    gmtime_r(&now, &parts);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

void DailyRun::SetToday(std::int32_t day) {
    FixedToday() = day;
}

std::string DailyRun::DayText(std::int32_t day) {
    if (!ValidDay(day))
        return "?";
    char text[16];
    // The validity check above limits the text to ten characters, such as "2024-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

std::optional<std::int32_t> DailyRun::ParseDay(std::string_view text) {
    std::string digits;
    // Takes "2024-03-05" or "20240305". Both end as the same eight digits, and a date like
    // 2024-02-30 is refused below.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
                 std::string(text.substr(8, 2));
    else if (text.size() == 8)
        digits = std::string(text);
    else
        return std::nullopt;
    std::int32_t day = 0;
    if (!eng::ParseWhole(std::string_view(digits), day) || !ValidDay(day))
        return std::nullopt;
    return day;
}

// Hashes the day's text with 32-bit FNV-1a, so the same day gives the same seed on every device.
// Days that are not valid dates share one seed, since their text is "?".
std::uint32_t DailyRun::SeedOf(std::int32_t day) {
    std::uint32_t hash = 2166136261u;
    for (const char c : DayText(day)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Maps the hash to eight digits: the remainder is at most 89999999, so the seed lies between
    // 10000000 and 99999999.
    return 10000000u + hash % 90000000u;
}

// Takes the first stage in table order for which the player has data, or 0 when there is none.
std::int32_t DailyRun::StageOf() {
    GameData& player = GameData::Instance();
    for (const HeroConfig* row : DataManager::Instance().GetStageConfigList())
        if (player.GetStageData(row->id))
            return row->id;
    return 0;
}

std::string DailyRun::Encode(const Record& record) {
    return std::string(kHeader) + std::to_string(kVersion) + "\nday=" + std::to_string(record.day) +
           " seed=" + std::to_string(record.seed) + " stage=" + std::to_string(record.stage) +
           " score=" + std::to_string(record.score) + "\n";
}

bool DailyRun::Decode(std::string_view text, Record& out, std::string& problem) {
    const std::size_t newline = text.find('\n');
    std::int32_t version = 0;
    if (newline == std::string_view::npos || !text.starts_with(kHeader) ||
        !eng::ParseWhole(text.substr(kHeader.size(), newline - kHeader.size()), version)) {
        problem = "this is not a daily run file";
        return false;
    }
    // Checked before the fields, so a file of another version is reported as such and not as a
    // broken record.
    if (version != kVersion) {
        problem = "the file is of version " + std::to_string(version) + "; this game reads " +
                  std::to_string(kVersion);
        return false;
    }
    text.remove_prefix(newline + 1);
    // The first line break must also be the last character, which allows exactly one record line.
    if (!text.ends_with('\n') || text.find('\n') != text.size() - 1) {
        problem = "the record line is cut off or followed by more";
        return false;
    }
    text.remove_suffix(1);
    KeyValueFields fields;
    std::istringstream words{std::string(text)};
    if (!ReadKeyValueWords(words, fields, problem))
        return false;
    // Reads into a long long and checks the range before narrowing; a seed of 4294967296 is
    // refused here, where a plain cast would turn it into 0.
    auto whole = [&](const char* key, auto& value, long long least, long long most) {
        auto it = fields.find(key);
        long long number = 0;
        if (it == fields.end() || !eng::ParseWhole(std::string_view(it->second), number) ||
            number < least || number > most) {
            problem = std::string("the field ") + key +
                      (it == fields.end() ? " is missing" : " is \"" + it->second + "\"");
            return false;
        }
        value = static_cast<std::remove_reference_t<decltype(value)>>(number);
        return true;
    };
    Record record;
    // The score may go down to kUnfinished, the mark of a try that was begun but not ended.
    if (!whole("day", record.day, 19700101, 99991231) ||
        !whole("seed", record.seed, 0, 4294967295LL) ||
        !whole("stage", record.stage, 0, 2147483647LL) ||
        !whole("score", record.score, kUnfinished, 2147483647LL))
        return false;
    // The range above lets 20240230 through; the calendar check catches it.
    if (!ValidDay(record.day)) {
        problem = "the day " + std::to_string(record.day) + " is not a date";
        return false;
    }
    out = record;
    return true;
}

std::string DailyRun::Path() {
    return FilePath::GetDataFilePath(kFileName, false);
}

std::optional<DailyRun::Record> DailyRun::Load() {
    Record record;
    if (eng::LoadOwnFile(
            Path(), "The daily run record",
            [&record](const std::string& text, std::string& problem) {
                return Decode(text, record, problem);
            },
            PendingDamage()))
        return record;
    return std::nullopt;
}

std::optional<DailyRun::Record> DailyRun::TodaysTry() {
    std::optional<Record> record = Load();
    if (record && record->day == Today())
        return record;
    return std::nullopt;
}

bool DailyRun::Begin(std::int32_t day, std::uint32_t seed, std::int32_t stage) {
    // Stored at the start of the run, so a try that is broken off is still found by TodaysTry.
    return Write(Record{day, seed, stage, kUnfinished});
}

bool DailyRun::Finish(std::int32_t day, std::int32_t score) {
    std::optional<Record> record = Load();
    // The stored try is another day's only when the file was lost or replaced meanwhile.
    if (!record || record->day != day)
        record = Record{day, SeedOf(day), 0, kUnfinished};
    // Seed and stage stay as Begin stored them; a negative score is saved as 0.
    record->score = std::max(score, 0);
    return Write(*record);
}

std::optional<std::string> DailyRun::TakeDamageNotice() {
    std::optional<std::string> keptAs = std::move(PendingDamage());
    // Moving from an optional leaves it holding an emptied string, so without this reset the next
    // call would report damage again.
    PendingDamage().reset();
    return keptAs;
}

}  // namespace game
