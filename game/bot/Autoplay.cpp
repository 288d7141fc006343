#include "game/bot/Autoplay.h"

#include <stdlib.h>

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
    if (options.stage)
        plan.stage = static_cast<int>(*options.stage);
    if (options.hero)
        plan.hero = static_cast<int>(*options.hero);
    plan.seed = options.seed ? static_cast<std::uint32_t>(*options.seed)
                             : static_cast<std::uint32_t>(eng::Random::Range(1, 1000000));
    plan.takeRevive = options.takeRevive;
    if (options.turnCap)
        plan.turnCap = static_cast<int>(*options.turnCap);
    return plan;
}

int FinishAutoplay(const AutoPlayer& bot, const LaunchOptions& options, std::ostream& out,
                   std::ostream& err) {
    const auto& runs = bot.Runs();
    const ReportContext context = bot.Context();
    const double seconds = bot.SecondsPlayed();
    out << SummaryTable(runs);
    out << runs.size() << " runs, seed " << context.baseSeed << ", " << std::fixed
        << std::setprecision(1) << seconds << " s";
    if (seconds > 0.0)
        out << " (" << static_cast<double>(runs.size()) / seconds << " runs/s)";
    out << "\n";
    int code = bot.ExitCode();
    for (const std::string& fault : context.faults)
        err << "tencards: bot: " << fault << "\n";
    for (const RunRecord& run : runs)
        for (const std::string& fault : run.faults)
            err << "tencards: bot: run " << run.index << ": " << fault << "\n";
    if (options.reportFile) {
        std::string error;
        if (!WriteReport(*options.reportFile, ReportJson(runs, context), error)) {
            err << "tencards: " << error << "\n";
            code = 1;
        }
    }
    return code;
}

ThrowawayFolder::ThrowawayFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tencards-bot-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    path_ = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace game
