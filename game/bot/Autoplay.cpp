/*
 * Turns launch options into a plan for the bot, and a finished bot into printed totals, an
 * optional report and an exit status. Two scoped helpers guard the time between: one owns a
 * temporary folder, the other swaps in signal handlers and puts the old ones back. The handler and
 * StopSignals meet only in one file-level flag, which the constructor clears and Caught reads.
 */
#include "game/bot/Autoplay.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Random.h"

namespace game {

BotPlan PlanFromOptions(const LaunchOptions& options) {
    BotPlan plan;
    plan.runs = static_cast<int>(options.runs.value_or(1));
    // An option that was not given leaves the plan's own default standing; the same holds for the
    // hero, the frame time and the turn cap below.
    if (options.stage)
        plan.stage = static_cast<int>(*options.stage);
    if (options.hero)
        plan.hero = static_cast<int>(*options.hero);
    // Run i plays seed + i, which must stay a 32-bit signed number.
    constexpr long kMostSeed = 2147483647L;
    // The highest base seed that fits is kMostSeed - (runs - 1), and the + 1 makes a bound just
    // above it. The cap of 1000000 decides up to 2146483649 runs; beyond that the bound shrinks.
    const long drawnBelow = std::min(1000000L, kMostSeed - (plan.runs - 1) + 1);
    plan.seed =
        options.seed
            ? static_cast<std::uint32_t>(*options.seed)
            : static_cast<std::uint32_t>(eng::Random::Range(1, static_cast<int>(drawnBelow)));
    plan.takeRevive = options.takeRevive;
    plan.novice = options.policy == "novice";
    plan.fast = options.fast;
    if (options.fixedDeltaTime)
        plan.fastFrameSeconds = *options.fixedDeltaTime;
    if (options.turnCap)
        plan.turnCap = static_cast<int>(*options.turnCap);
    return plan;
}

int FinishAutoplay(const AutoPlayer& bot, const LaunchOptions& options, std::ostream& out,
                   std::ostream& err) {
    if (!bot.PlanError().empty()) {
        err << "tencards: " << bot.PlanError() << "\n";
        return 2;
    }
    const auto& runs = bot.Runs();
    const ReportContext context = bot.Context();
    const double seconds = bot.SecondsPlayed();
    out << SummaryTable(runs);
    out << runs.size() << " runs, seed " << context.baseSeed << ", " << std::fixed
        << std::setprecision(1) << seconds << " s";
    // Guards the division: 30 runs in 12.0 s print 2.5 runs/s, and no time played prints no rate.
    if (seconds > 0.0)
        out << " (" << static_cast<double>(runs.size()) / seconds << " runs/s)";
    out << "\n";
    // The bot's own status stands unless the report fails, which turns it into 1. The log error
    // count is printed but changes nothing here.
    int code = bot.ExitCode();
    if (context.logErrorCount > 0)
        err << "tencards: unexpected error lines in the log: " << context.logErrorCount << "\n";
    if (options.reportFile) {
        std::string error;
        if (!WriteReport(*options.reportFile, ReportJson(runs, context), error)) {
            err << "tencards: " << error << "\n";
            code = 1;
        }
    }
    return code;
}

namespace {

constexpr std::string_view kThrowawayPrefix = "tencards-bot-";

volatile std::sig_atomic_t caughtSignal = 0;

void NoteStopSignal(int signal) {
    caughtSignal = signal;
}

}  // namespace

int RemoveStaleThrowawayFolders(const std::filesystem::path& parent, std::chrono::hours age) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto cutoff = fs::file_time_type::clock::now() - age;
    int removed = 0;
    // Stepping with increment(error) instead of ++ avoids a throw: a parent that cannot be opened
    // or read on ends the sweep with the count so far.
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // A link is never followed: only our own folders go.
        if (!path.filename().string().starts_with(kThrowawayPrefix) ||
            !fs::is_directory(it->symlink_status()))
            continue;
        // Kept apart from `error`, so one folder that cannot be read or removed does not end the
        // loop.
        std::error_code ignored;
        const auto changed = fs::last_write_time(path, ignored);
        if (ignored || changed > cutoff)
            continue;
        if (fs::remove_all(path, ignored) != static_cast<std::uintmax_t>(-1) && !ignored)
            ++removed;
    }
    return removed;
}

ThrowawayFolder::ThrowawayFolder() : ThrowawayFolder(std::filesystem::temp_directory_path()) {}

ThrowawayFolder::ThrowawayFolder(const std::filesystem::path& parent) {
    RemoveStaleThrowawayFolders(parent, std::chrono::hours(24));
    // mkdtemp overwrites the six X in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (parent / (std::string(kThrowawayPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    path_ = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
    // A destructor must not throw, so a failed removal passes silently.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

StopSignals::StopSignals() {
    // Cleared before the handlers go in; clearing later could wipe out a signal that had just
    // arrived.
    caughtSignal = 0;
    struct sigaction note {};
    note.sa_handler = NoteStopSignal;
    sigemptyset(&note.sa_mask);
    // No reset after the first: timeout and a terminal's Ctrl-C also signal the whole process
    // group, and the copy that follows would kill the bot before it reports.
    note.sa_flags = 0;
    sigaction(SIGINT, &note, &oldInterrupt_);
    sigaction(SIGTERM, &note, &oldTerminate_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGTERM, &oldTerminate_, nullptr);
}

int StopSignals::Caught() {
    return caughtSignal;
}

}  // namespace game
