#include "game/update/UpdateCommand.h"

#include "engine/core/World.h"
#include "engine/net/HttpLimits.h"
#include "game/core/TimerManager.h"
#include "game/resources/FilePath.h"
#include "game/update/UpdataDataManger.h"
#include "game/update/UpdateManager.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <thread>

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

bool IsHttpUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t rest = lower.starts_with("https://")  ? 8
                             : lower.starts_with("http://") ? 7
                                                            : 0;
    return rest != 0 && url.size() > rest;
}

// Runs frames on real time until the procedure has finished or the time is up.
bool RunUntilFinished(eng::World& world, const UpdateJournal& journal, Clock::time_point end) {
    auto last = Clock::now();
    while (!journal.Finished()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        TimerManager::Instance().OnUpdate();
    }
    return true;
}

}  // namespace

int RunContentUpdate(const std::string& serverUrl, std::ostream& out, std::ostream& err,
                     const UpdateCommandOptions& options) {
    if (!IsHttpUrl(serverUrl)) {
        err << "tencards: --update needs an http:// or https:// URL, not \"" << serverUrl << "\"\n";
        return 2;
    }
    std::string url = serverUrl;
    while (url.ends_with('/'))
        url.pop_back();
    if (!options.caFile.empty()) {
        eng::HttpLimits limits = eng::HttpLimits::Defaults();
        limits.caFile = options.caFile;
        eng::HttpLimits::SetDefaults(limits);
    }

    eng::World world;
    world.KeepAcrossLoads(world.CreateRoot("AppMain"));
    TimerManager::Instance().Init();
    const Clock::time_point end = Clock::now() + options.limit;
    out << "Updating " << FilePath::GetDataFilePath("", false) << " from " << url << "\n";

    struct Step {
        const char* label;
        UpdateJournal& journal;
    };
    auto& tables = UpdataDataManger::Instance();
    auto& resources = UpdateManager::Instance();
    const Step steps[] = {{"tables", tables.journal},
                          {"resources", resources.journal},
                          {"resource files", resources.listJournal}};
    for (const Step& step : steps) {
        step.journal.SetSink([&out, label = step.label](const std::string& line) {
            out << label << ": " << line << "\n";
        });
    }

    int status = 0;
    auto run = [&](const Step& step, auto start) {
        start();
        if (!RunUntilFinished(world, step.journal, end)) {
            err << "tencards: " << step.label << ": no answer within the time limit\n";
            status = 1;
        } else if (step.journal.State() == EUpdateState::Failed) {
            err << "tencards: " << step.label << ": " << step.journal.Error() << "\n";
            status = 1;
        }
        step.journal.SetSink({});
    };
    run(steps[0], [&] { tables.StartCheckDataUpdate(url); });
    run(steps[1], [&] { resources.CheckResource(url); });
    run(steps[2], [&] { resources.CheckResourceList(); });
    out << (status == 0 ? "Update finished.\n" : "Update failed.\n");
    return status;
}

}  // namespace game
