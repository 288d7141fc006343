/*
 * Keeps the finished runs in one text file, a header line and then one line a run, and turns them
 * into score summaries, readable text and JSON. Book is the way in: it calls Load, adds or
 * replaces the run, trims the list and writes the whole file anew. Load decodes the file, or
 * reuses the last decoded runs when the bytes are the same, and moves a damaged file aside. The
 * last decoded file and the pending damage notice are statics used without a lock, so these calls
 * belong on one thread.
 */
#include "game/player/RunHistory.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/player/DailyRun.h"
#include "game/player/KeyValueWords.h"
#include "game/resources/FilePath.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "tencards-history ";

// The bytes last read or written and their runs: booking a run reads the whole file back, and
// decoding hundreds of runs again after every run is most of what booking costs.
struct DecodedFile {
    // Compared along with the bytes, so that runs kept for one path are not returned for another.
    std::string path;
    std::string bytes;
    std::vector<PlayedRun> runs;
};

// Set by Load after a good decode and by Book after a good write. Load still reads the file and
// compares its bytes, so a change made on disk is noticed.
std::optional<DecodedFile>& LastDecoded() {
    static std::optional<DecodedFile> last;
    return last;
}

// Set by Load and emptied by TakeDamageNotice; a second damaged file found in between replaces the
// first notice.
std::optional<RunHistory::Damage>& PendingDamage() {
    static std::optional<RunHistory::Damage> damage;
    return damage;
}

// Skill 3 at level 2 and skill 7 at level 1 give "3:2,7:1", and no skills give "-". There must be
// no space in it, because the file separates fields by spaces.
std::string SkillsText(const std::vector<RunSkill>& skills) {
    if (skills.empty())
        return "-";
    std::string text;
    for (const RunSkill& skill : skills) {
        if (!text.empty())
            text += ",";
        text += std::to_string(skill.id) + ":" + std::to_string(skill.level);
    }
    return text;
}

// Reverses SkillsText. On failure `out` may hold the items before the bad one, so the caller must
// not use it.
bool ParseSkills(std::string_view text, std::vector<RunSkill>& out) {
    out.clear();
    if (text == "-")
        return true;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t colon = item.find(':');
        RunSkill skill;
        if (colon == std::string_view::npos || !eng::ParseWhole(item.substr(0, colon), skill.id) ||
            !eng::ParseWhole(item.substr(colon + 1), skill.level))
            return false;
        out.push_back(skill);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // A trailing comma is not a list the game writes.
        if (text.empty())
            return false;
    }
    // The limit is on the number of skills, checked once the list is read: 16 pass and 17 make the
    // run invalid.
    return out.size() <= 16;
}

// One run from "key=value" words; false with `problem` naming the field.
bool ParseRun(std::string_view line, PlayedRun& run, std::string& problem) {
    // Collected by key, so the order of the words does not matter, a repeated key keeps its last
    // value, and a key that is not asked for below is ignored.
    KeyValueFields fields;
    std::istringstream words{std::string(line)};
    std::string word;
    // An empty line leaves `word` empty and is refused like any other line that is not a run.
    words >> word;
    if (word != "run") {
        problem = "it does not start with \"run\"";
        return false;
    }
    if (!ReadKeyValueWords(words, fields, problem))
        return false;
    auto field = [&](const char* key) -> const std::string* {
        auto it = fields.find(key);
        if (it == fields.end()) {
            problem = std::string("the field ") + key + " is missing";
            return nullptr;
        }
        return &it->second;
    };
    // Reads a number as long long, checks it against the caller's bounds and then narrows it to
    // the type of `out`. The bounds must fit that type, as the cast itself checks nothing. The
    // message is set only while `problem` is empty, so ParseRun has to be given an empty one.
    auto whole = [&](const char* key, auto& out, long long least, long long most) {
        const std::string* text = field(key);
        if (!text)
            return false;
        long long value = 0;
        if (!eng::ParseWhole(*text, value) || value < least || value > most) {
            if (problem.empty())
                problem = std::string("the field ") + key + " is \"" + *text +
                          "\", not a whole number from " + std::to_string(least) + " to " +
                          std::to_string(most);
            return false;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(value);
        return true;
    };
    constexpr long long kI32 = 2147483647LL;
    // The ending and the revived flag are read as numbers, so that their ranges are checked before
    // they become an enum and a bool.
    std::int32_t ending = 0;
    std::int32_t revived = 0;
    // The chain stops at the first field that fails, which is the one `problem` names; the fields
    // before it are already stored in `run`. The 0 to 3 for "ending" has to cover the values of
    // RunEnding, or a run booked with a higher one makes the whole file unreadable.
    if (!whole("id", run.id, 0, 9223372036854775807LL) ||
        !whole("ended", run.endedAt, 0, 9223372036854775807LL) ||
        !whole("stage", run.stage, 0, kI32) || !whole("hero", run.hero, 0, kI32) ||
        !whole("level", run.heroLevel, 0, kI32) || !whole("seed", run.seed, 0, 4294967295LL) ||
        !whole("score", run.score, -kI32, kI32) || !whole("turns", run.turns, 0, kI32) ||
        !whole("gold", run.gold, -kI32, kI32) || !whole("ending", ending, 0, 3) ||
        !whole("cause", run.causeId, 0, kI32) || !whole("revived", revived, 0, 1))
        return false;
    run.ending = static_cast<RunEnding>(ending);
    run.revived = revived == 1;
    // Histories written before the daily run have no daily field.
    if (fields.count("daily") && !whole("daily", run.daily, 0, 99991231))
        return false;
    const std::string* skills = field("skills");
    if (!skills)
        return false;
    if (!ParseSkills(*skills, run.skills)) {
        problem = "the field skills is \"" + *skills + "\", not a list of id:level";
        return false;
    }
    return true;
}

// Renames the file within its folder and returns the new name, or nothing with `error` set. If
// "x.damaged-900" is taken, "x.damaged-900-1" is tried, then "x.damaged-900-2".
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string stem = path + ".damaged-" + std::to_string(seconds);
    std::string target = stem;
    std::error_code ec;
    // A free name is looked for first because a rename can replace an existing file, and with it
    // an earlier damaged history.
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return target;
}

// Used by both HistoryText and HistoryJson, so a changed word also changes the JSON. A value
// outside the enum falls through to "unknown".
const char* EndingName(RunEnding ending) {
    switch (ending) {
        case RunEnding::Card:
            return "card";
        case RunEnding::TurnEnd:
            return "end of turn";
        case RunEnding::GaveUp:
            return "gave up";
        case RunEnding::Unknown:
            break;
    }
    return "unknown";
}

// Gathers the scores under the stage or hero id and summarises each list. The result is ordered by
// id, and an id without runs has no entry.
std::map<std::int32_t, ScoreSummary> SummaryKeyed(const std::vector<PlayedRun>& runs,
                                                  bool byStage) {
    std::map<std::int32_t, ScoreSummary> out;
    std::map<std::int32_t, std::vector<int>> scores;
    for (const PlayedRun& run : runs)
        scores[byStage ? run.stage : run.hero].push_back(run.score);
    for (auto& [key, list] : scores)
        out[key] = Summarise(std::move(list));
    return out;
}

}  // namespace

// Values must not contain spaces or newlines, as those end a field and a run. A field added later
// has to be optional in ParseRun, as "daily" is, for older files to stay readable.
std::string RunHistoryFile::Encode(const std::vector<PlayedRun>& runs) {
    std::string text = std::string(kHeader) + std::to_string(kVersion) + "\n";
    for (const PlayedRun& run : runs) {
        text += "run id=" + std::to_string(run.id) + " ended=" + std::to_string(run.endedAt) +
                " stage=" + std::to_string(run.stage) + " hero=" + std::to_string(run.hero) +
                " level=" + std::to_string(run.heroLevel) + " skills=" + SkillsText(run.skills) +
                " seed=" + std::to_string(run.seed) + " score=" + std::to_string(run.score) +
                " turns=" + std::to_string(run.turns) + " gold=" + std::to_string(run.gold) +
                " ending=" + std::to_string(static_cast<std::int32_t>(run.ending)) +
                " cause=" + std::to_string(run.causeId) + " revived=" + (run.revived ? "1" : "0") +
                " daily=" + std::to_string(run.daily) + "\n";
    }
    return text;
}

// All or nothing: one bad line refuses the whole text, with `problem` naming the line and `runs`
// left unset. Only the last step sets `runs`, so a file with just its header gives an empty list,
// which is not the same as a failure.
RunHistoryFile::Decoded RunHistoryFile::Decode(std::string_view text) {
    Decoded result;
    std::vector<PlayedRun> runs;
    int lineNumber = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            // Every line the game writes ends with a newline; a missing one means a cut file.
            result.problem = "line " + std::to_string(lineNumber + 1) + " is cut off";
            return result;
        }
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // The first line must be the header, and its version must match exactly; older and newer
        // ones are both refused.
        if (!headerSeen) {
            std::int32_t version = 0;
            if (!line.starts_with(kHeader) ||
                !eng::ParseWhole(line.substr(kHeader.size()), version)) {
                result.problem = where + "this is not a run history file";
                return result;
            }
            if (version != kVersion) {
                result.problem = where + "the history is of version " + std::to_string(version) +
                                 "; this game reads version " + std::to_string(kVersion);
                return result;
            }
            headerSeen = true;
            continue;
        }
        PlayedRun run;
        std::string problem;
        if (!ParseRun(line, run, problem)) {
            result.problem = where + problem;
            return result;
        }
        runs.push_back(std::move(run));
    }
    if (!headerSeen) {
        result.problem = "the file is empty";
        return result;
    }
    result.runs = std::move(runs);
    return result;
}

// Takes its own copy of the scores because it sorts them. No scores give a count of 0 and leave
// the other members at their defaults.
ScoreSummary Summarise(std::vector<int> scores) {
    ScoreSummary summary;
    summary.count = static_cast<int>(scores.size());
    if (scores.empty())
        return summary;
    std::sort(scores.begin(), scores.end());
    summary.best = scores.back();
    // For 10, 20, 40 this is 1 and the median is 20. For 10, 20, 30, 40 it is 2 and the median is
    // (20 + 30) / 2 = 25. The cast to double keeps two large scores from overflowing an int.
    const std::size_t mid = scores.size() / 2;
    summary.median = scores.size() % 2 == 1
                         ? scores[mid]
                         : (static_cast<double>(scores[mid - 1]) + scores[mid]) / 2.0;
    return summary;
}

std::map<std::int32_t, ScoreSummary> SummariseByStage(const std::vector<PlayedRun>& runs) {
    return SummaryKeyed(runs, true);
}

std::map<std::int32_t, ScoreSummary> SummariseByHero(const std::vector<PlayedRun>& runs) {
    return SummaryKeyed(runs, false);
}

// Whole medians are written without a decimal and others with one: 25 gives "25" and 12.5 gives
// "12.5".
std::string MedianText(double median) {
    const auto whole = static_cast<long long>(median);
    if (static_cast<double>(whole) == median)
        return std::to_string(whole);
    // Medians of whole scores fall on a whole number or a half.
    const long long tenths = static_cast<long long>(median * 10.0 + (median < 0 ? -0.5 : 0.5));
    // The sign is kept apart because whole-number division would lose it: -0.5 becomes -5 tenths,
    // and -5 / 10 is 0. With the sign in front the text is "-0.5".
    std::string sign = tenths < 0 ? "-" : "";
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    return sign + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

std::string RunHistory::Path() {
    return FilePath::GetDataFilePath(kFileName, false);
}

RunHistory::Loaded RunHistory::Load() {
    Loaded loaded;
    const std::string path = Path();
    // Writes cut off by a crash leave their temporary files behind; the game writes on this thread.
    eng::RemoveStaleTemporaryFiles(path);
    std::error_code ec;
    // No file yet means an empty history and not damage, so `problem` stays empty.
    if (!std::filesystem::exists(path, ec))
        return loaded;
    std::string text;
    std::string error;
    RunHistoryFile::Decoded decoded;
    const bool read = eng::ReadWholeFile(path, text, &error);
    // The same path and bytes mean the runs decoded last time still hold, so decoding is skipped.
    if (read && LastDecoded() && LastDecoded()->path == path && LastDecoded()->bytes == text) {
        loaded.runs = LastDecoded()->runs;
        return loaded;
    }
    if (read)
        decoded = RunHistoryFile::Decode(text);
    else
        decoded.problem = "it cannot be read: " + error;
    if (decoded.runs) {
        loaded.runs = std::move(*decoded.runs);
        // The kept runs are a copy, since the caller owns `loaded` and may change it, as Book
        // does.
        LastDecoded() = DecodedFile{path, std::move(text), loaded.runs};
        return loaded;
    }
    loaded.problem = decoded.problem;
    std::string moveError;
    // An empty `keptAs` beside a filled `problem` tells the caller that the damaged file is still
    // in its place; Book relies on this.
    if (auto keptAs = MoveAside(path, moveError)) {
        loaded.keptAs = *keptAs;
        eng::Log::Error("The run history " + path + " is damaged (" + decoded.problem +
                        "); it was kept as " + *keptAs + " and a new history starts");
    } else {
        eng::Log::Error("The run history " + path + " is damaged (" + decoded.problem +
                        ") and could not be moved aside (" + moveError + ")");
    }
    PendingDamage() = Damage{loaded.problem, loaded.keptAs};
    return loaded;
}

// Rewrites the complete file for each run, starting from what is on disk. False means that the run
// was not recorded.
bool RunHistory::Book(const PlayedRun& run) {
    const std::string path = Path();
    Loaded loaded = Load();
    // A damaged file that was moved aside does not stop the booking: the list is then empty and a
    // new history starts with this run. Only one still in place does, since writing would destroy
    // it.
    if (!loaded.problem.empty() && loaded.keptAs.empty()) {
        eng::Log::Error("RunHistory: not writing over the damaged " + path +
                        "; this run is not recorded");
        return false;
    }
    std::vector<PlayedRun>& runs = loaded.runs;
    // Booking an id again replaces that run where it stands, so a run can be booked more than once
    // without being counted twice.
    auto same =
        std::find_if(runs.begin(), runs.end(), [&](const PlayedRun& r) { return r.id == run.id; });
    if (same != runs.end())
        *same = run;
    else
        runs.push_back(run);
    // New runs go to the end, so the surplus is taken from the front, where the oldest are. One
    // run over the limit drops one.
    if (runs.size() > RunHistoryFile::kMaxRuns)
        runs.erase(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(
                                                    runs.size() - RunHistoryFile::kMaxRuns));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    std::string bytes = RunHistoryFile::Encode(runs);
    if (!eng::WriteFileAtomically(path, bytes, &error)) {
        eng::Log::Error("RunHistory: cannot write " + path + ": " + error);
        return false;
    }
    // Set only after the write succeeded, so that the kept bytes are those on disk and the next
    // Load need not decode them. `runs` is moved from here and must not be used afterwards.
    LastDecoded() = DecodedFile{path, std::move(bytes), std::move(runs)};
    return true;
}

std::optional<RunHistory::Damage> RunHistory::TakeDamageNotice() {
    std::optional<Damage> damage = std::move(PendingDamage());
    // The reset is what makes the notice appear once; a moved-from optional still counts as
    // filled.
    PendingDamage().reset();
    return damage;
}

// Takes seconds since 1970 and writes UTC, so the text does not depend on the machine's time zone:
// 86460 gives "1970-01-02 00:01".
std::string RunDateText(std::int64_t endedAt) {
    const std::time_t time = static_cast<std::time_t>(endedAt);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

std::string HistoryText(const std::vector<PlayedRun>& runs) {
    if (runs.empty())
        return "No runs recorded yet.\n";
    std::string text;
    // The list runs from oldest to newest; walking it backwards puts the latest run on top.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const PlayedRun& run = *it;
        text += RunDateText(run.endedAt) + "  stage " + std::to_string(run.stage) + "  hero " +
                std::to_string(run.hero) + " (level " + std::to_string(run.heroLevel) +
                ")  score " + std::to_string(run.score) + "  turns " + std::to_string(run.turns) +
                "  gold " + std::to_string(run.gold) + "  seed " + std::to_string(run.seed) +
                "  skills " + SkillsText(run.skills) + "  " + EndingName(run.ending);
        // The cause is shown only after "card"; HistoryJson writes it for each run, whatever the
        // ending.
        if (run.ending == RunEnding::Card)
            text += " " + std::to_string(run.causeId);
        if (run.revived)
            text += "  revived";
        if (run.daily)
            text += "  daily " + DailyRun::DayText(run.daily);
        text += "\n";
    }
    return text;
}

// Latest run first, as in HistoryText. The strings are written without escaping, which suits the
// fixed words of EndingName and the digits of RunDateText; a field with free text would need it.
std::string HistoryJson(const std::vector<PlayedRun>& runs) {
    std::string json = "{\"runs\": [";
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const PlayedRun& run = *it;
        if (it != runs.rbegin())
            json += ",";
        json += "\n  {\"date\": \"" + RunDateText(run.endedAt) +
                "\", \"ended\": " + std::to_string(run.endedAt) +
                ", \"stage\": " + std::to_string(run.stage) +
                ", \"hero\": " + std::to_string(run.hero) +
                ", \"heroLevel\": " + std::to_string(run.heroLevel) + ", \"skills\": [";
        for (std::size_t i = 0; i < run.skills.size(); ++i) {
            if (i)
                json += ", ";
            json += "{\"id\": " + std::to_string(run.skills[i].id) +
                    ", \"level\": " + std::to_string(run.skills[i].level) + "}";
        }
        json += "], \"seed\": " + std::to_string(run.seed) +
                ", \"score\": " + std::to_string(run.score) +
                ", \"turns\": " + std::to_string(run.turns) +
                ", \"gold\": " + std::to_string(run.gold) + ", \"ending\": \"" +
                EndingName(run.ending) + "\", \"cause\": " + std::to_string(run.causeId) +
                ", \"revived\": " + (run.revived ? "true" : "false") + ", \"daily\": " +
                (run.daily ? "\"" + DailyRun::DayText(run.daily) + "\"" : std::string("null")) +
                "}";
    }
    // Without runs the brackets close on the same line, giving {"runs": []}.
    json += runs.empty() ? "]}\n" : "\n]}\n";
    return json;
}

}  // namespace game
