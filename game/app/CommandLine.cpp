#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace game {
namespace {

bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    LaunchOptions& o = result.options;

    const std::map<std::string, bool*> flags = {
        {"--help", &o.showHelp},         {"-h", &o.showHelp},
        {"--version", &o.showVersion},   {"--headless", &o.headless},
        {"--fullscreen", &o.fullscreen}, {"--windowed", &o.windowed},
        {"--gm", &o.openConsole},
    };
    const std::map<std::string, std::optional<std::string>*> paths = {
        {"--data-dir", &o.dataDir},          {"--assets", &o.assetsDir},
        {"--screenshot", &o.screenshotFile}, {"--script", &o.scriptFile},
        {"--update", &o.updateUrl},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto f = flags.find(arg); f != flags.end()) {
            *f->second = true;
            continue;
        }
        const bool takesValue = paths.count(arg) || arg == "--dt" || arg == "--frames";
        if (!takesValue) {
            result.error = "unknown option: " + arg;
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = arg + " needs a value";
            return result;
        }
        const std::string& value = args[++i];
        if (auto p = paths.find(arg); p != paths.end()) {
            if (value.empty()) {
                result.error = arg + " needs a non-empty value";
                return result;
            }
            *p->second = value;
        } else if (arg == "--dt") {
            float dt = 0;
            if (!ParseFloat(value, dt) || dt <= 0.0f || dt > 10.0f) {
                result.error = "--dt takes seconds above 0 and at most 10, not '" + value + "'";
                return result;
            }
            o.fixedDeltaTime = dt;
        } else {
            long frames = 0;
            // The front ends read a limit of 0 as "no limit", so 0 is not a number of frames.
            if (!ParseLong(value, frames) || frames < 1) {
                result.error = "--frames takes a whole number of at least 1, not '" + value + "'";
                return result;
            }
            o.maxFrames = frames;
        }
    }
    if (o.fullscreen && o.windowed) {
        result.error = "--fullscreen and --windowed exclude each other";
    }
    return result;
}

std::string UsageText() {
    return "Usage: tencards [options]\n"
           "\n"
           "  --help, -h          show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window and without an audio device\n"
           "  --dt SECONDS        run a fixed frame step instead of real time\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep the save file, settings and log in DIR\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "  --screenshot FILE   write the last frame to FILE as PNG\n"
           "  --script FILE       run the commands of a script file\n"
           "  --update URL        update the tables and resources from an update server\n"
           "  --fullscreen        start in full screen\n"
           "  --windowed          start in a window\n"
           "  --gm                open the developer console (toggle it with the ` key)\n";
}

std::string VersionText() {
    return "Ten Cards Deep " TC_VERSION "\n";
}

}  // namespace game
