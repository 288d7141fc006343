/*
 * Counts the reward videos watched on one day and compares the count with a daily cap. Allowed and
 * Count both read the file afresh through Read, so no count is held in memory. Only the latest
 * counted day is stored: a record of another day counts as zero, and the next Count replaces it.
 */
#include "game/platform/VideoCap.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/platform/PlatformSettings.h"
#include "game/resources/FilePath.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "tencards-videos 1\n";

std::string Path() {
    return FilePath::GetDataFilePath(VideoCap::kFileName, false);
}

// The stored record; a damaged file is moved aside and counts as no videos.
VideoCap::Record Read() {
    const std::string path = Path();
    eng::RemoveStaleTemporaryFiles(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    std::string text;
    std::string problem;
    VideoCap::Record record;
    // An unreadable file is treated like a damaged one. Moving it aside keeps its content from
    // being overwritten by the next Count.
    if (!eng::ReadWholeFile(path, text, &problem) || !VideoCap::Decode(text, record, problem)) {
        const std::string aside = path + ".damaged";
        std::filesystem::rename(path, aside, ec);
        eng::Log::Error(
            "The video count " + path + " is damaged (" + problem + "); " +
            (ec ? "it could not be moved aside: " + ec.message() : "it was kept as " + aside) +
            "; counting starts again");
        return {};
    }
    return record;
}

}  // namespace

int VideoCap::DailyCap() {
    const int cap = PlatformSettings::Current().GetInt("video_daily_cap", kDefaultCap);
    // A cap of 0 is kept and blocks every video; only negative values fall back to the default.
    return cap < 0 ? kDefaultCap : cap;
}

std::int32_t VideoCap::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives 20240000 - 20000 + 20305 =
    // 20240305.
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

int VideoCap::Watched(std::int32_t day) {
    const Record record = Read();
    return record.day == day ? record.watched : 0;
}

bool VideoCap::Allowed(std::int32_t day) {
    // With a cap of 5, the fifth video is allowed at a count of 4 and a sixth is refused at 5.
    return Watched(day) < DailyCap();
}

bool VideoCap::Count(std::int32_t day) {
    Record record = Read();
    if (record.day != day)
        record = Record{day, 0};
    ++record.watched;
    const std::string path = Path();
    std::error_code ec;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!eng::WriteFileAtomically(path, Encode(record), &error)) {
        eng::Log::Error("VideoCap: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

std::string VideoCap::Encode(const Record& record) {
    return std::string(kHeader) + std::to_string(record.day) + " " +
           std::to_string(record.watched) + "\n";
}

bool VideoCap::Decode(std::string_view text, Record& out, std::string& problem) {
    if (!text.starts_with(kHeader)) {
        problem = "it does not start with \"tencards-videos 1\"";
        return false;
    }
    text.remove_prefix(kHeader.size());
    // Encode ends with a line break, so its absence reveals a file that was cut short, where "12"
    // might have become "1".
    if (!text.ends_with('\n')) {
        problem = "the count line is cut off";
        return false;
    }
    text.remove_suffix(1);
    const std::size_t space = text.find(' ');
    Record record;
    // Expects text such as "20240305 3". The day is checked only against its outer bounds, not
    // against the calendar.
    if (space == std::string_view::npos || !eng::ParseWhole(text.substr(0, space), record.day) ||
        !eng::ParseWhole(text.substr(space + 1), record.watched) || record.day < 19700101 ||
        record.day > 99991231 || record.watched < 0) {
        problem = "the count line \"" + std::string(text) + "\" is not a day and a count";
        return false;
    }
    // The caller's record is touched only on success.
    out = record;
    return true;
}

}  // namespace game
