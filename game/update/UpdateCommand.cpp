/*
 * Runs an update to its end outside the game's own frame loop. It checks the URL, builds a small
 * world of its own, starts an UpdateRun and then steps world, timers and run in turn until the run
 * has finished or the deadline passes. Journal lines go to `out` while the run is under way;
 * failures are collected from the run afterwards and decide the exit status.
 */
#include "game/update/UpdateCommand.h"

#include "engine/core/World.h"
#include "engine/net/HttpFetch.h"
#include "engine/net/HttpLimits.h"
#include "game/core/TimerManager.h"
#include "game/resources/FilePath.h"
#include "game/update/UpdateRun.h"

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

}  // namespace

int RunContentUpdate(const std::string& serverUrl, std::ostream& out, std::ostream& err,
                     const UpdateCommandOptions& options) {
    if (!IsHttpUrl(serverUrl)) {
        err << "tencards: --update needs an http:// or https:// URL, not \"" << serverUrl << "\"\n";
        return 2;
    }
    if (!eng::HttpFetch::FinishesInsideALoop()) {
        err << "tencards: --update cannot run in this build, whose requests finish only between "
               "frames; the game checks for an update at start (--update-check)\n";
        return 2;
    }
    std::string url = serverUrl;
    // Paths such as "/version.txt" are appended with their own slash, so the base must not end in
    // one.
    while (url.ends_with('/'))
        url.pop_back();
    if (!options.caFile.empty()) {
        eng::HttpLimits limits = eng::HttpLimits::Defaults();
        limits.caFile = options.caFile;
        eng::HttpLimits::SetDefaults(limits);
    }

    // World and timer service must be up before the run starts: UpdateManager fails its journal
    // when DownLoadHelper::GetInstance() gives null or when a timer cannot be scheduled.
    eng::World world;
    world.KeepAcrossLoads(world.CreateRoot("AppMain"));
    TimerManager::Instance().Init();
    const Clock::time_point end = Clock::now() + options.limit;
    out << "Updating " << FilePath::GetDataFilePath("", false) << " from " << url << "\n";

    UpdateRun run;
    run.Start(url, [&out](const std::string& label, const std::string& line) {
        out << label << ": " << line << "\n";
    });
    // Frames on real time until the run has finished or the time is up.
    auto last = Clock::now();
    while (!run.Finished()) {
        if (Clock::now() >= end) {
            run.Abandon("no answer within the time limit");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        // Steps by the measured time, not the nominal 10 ms, as a sleep may last longer.
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        TimerManager::Instance().OnUpdate();
        run.Poll();
    }
    for (const std::string& failure : run.Failures())
        err << "tencards: " << failure << "\n";
    const int status = run.Failures().empty() ? 0 : 1;
    out << (status == 0 ? "Update finished.\n" : "Update failed.\n");
    return status;
}

}  // namespace game
