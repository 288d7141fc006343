/*
 * Turns the argument list into LaunchOptions or an error text, in two stages. The loop looks up
 * each argument in tables of flags, texts and counts, or in a few branches of its own, and stores
 * its value at once. The checks after the loop judge the finished set, so they do not depend on
 * the order in which options were given. The first problem found ends the parse and leaves the
 * options partly filled, so a caller must look at the error before using them.
 */
#include "game/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/NumberText.h"
#include "game/tables/StartLanguage.h"

namespace game {
namespace {

// Parses as double first, then narrows. A number too large for a float turns infinite in the cast
// and is refused; out is written only on success.
bool ParseFloat(const std::string& text, float& out) {
    double value = 0.0;
    if (!eng::ParseDecimal(text, value) || !std::isfinite(static_cast<float>(value)))
        return false;
    out = static_cast<float>(value);
    return true;
}

// Succeeds only when the whole text is one decimal number. Empty text, a leading plus sign or
// space, and a value too large for long fail by the error code. 12x fails because reading stops at
// the x, but out already holds 12 by then, so callers must test the result first.
bool ParseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    // The tables below hold pointers into this object, so storing through them fills the result
    // directly.
    LaunchOptions& o = result.options;

    const std::map<std::string, bool*> flags = {
        {"--help", &o.showHelp},
        {"-h", &o.showHelp},
        {"--version", &o.showVersion},
        {"--headless", &o.headless},
        {"--fullscreen", &o.fullscreen},
        {"--windowed", &o.windowed},
        {"--gm", &o.openConsole},
        {"--autoplay", &o.autoplay},
        {"--revive", &o.takeRevive},
        {"--check-layout", &o.checkLayout},
        {"--update-golden", &o.updateGolden},
        {"--fast", &o.fast},
        {"--history", &o.history},
        {"--json", &o.json},
        {"--probe-gl", &o.probeGl},
    };
    // Stored as text exactly as given. --policy and --renderer accept only certain words, which
    // are checked after the loop.
    const std::map<std::string, std::optional<std::string>*> paths = {
        {"--data-dir", &o.dataDir},          {"--assets", &o.assetsDir},
        {"--screenshot", &o.screenshotFile}, {"--script", &o.scriptFile},
        {"--update", &o.updateUrl},          {"--report", &o.reportFile},
        {"--update-ca", &o.updateCaFile},    {"--update-check", &o.updateCheckUrl},
        {"--golden-dir", &o.goldenDir},      {"--policy", &o.policy},
        {"--record", &o.recordFile},         {"--replay", &o.replayFile},
        {"--renderer", &o.renderer},
    };
    // Whole numbers of the bot, with the least each may be.
    struct Count {
        // Points at an optional so that later checks can tell an option left out from one given,
        // even when its value is 0 as in --seed 0.
        std::optional<long>* out;
        long least;
    };
    // The battle's generator takes a 32-bit signed seed.
    constexpr long kMost = 2147483647L;
    const std::map<std::string, Count> counts = {
        {"--runs", {&o.runs, 1}}, {"--stage", {&o.stage, 1}},      {"--hero", {&o.hero, 1}},
        {"--seed", {&o.seed, 0}}, {"--turn-cap", {&o.turnCap, 1}},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The whole argument must match, so --dt=0.1 is an unknown option. --help does not stop
        // the loop: a bad option after it is still an error.
        if (auto f = flags.find(arg); f != flags.end()) {
            *f->second = true;
            continue;
        }
        // An option with a value must be known here, before the next argument is touched, or it is
        // reported as unknown. One added here without a branch below would be read as --frames.
        const bool takesValue = paths.count(arg) || counts.count(arg) || arg == "--dt" ||
                                arg == "--frames" || arg == "--lang" || arg == "--text-size";
        if (!takesValue) {
            result.error = "unknown option: " + arg;
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = arg + " needs a value";
            return result;
        }
        // The value is taken whatever it looks like, and the loop then skips it: --seed -5 hands
        // -5 to the range check instead of treating it as an option. When an option is repeated,
        // the later value replaces the earlier one.
        const std::string& value = args[++i];
        if (auto p = paths.find(arg); p != paths.end()) {
            if (value.empty()) {
                result.error = arg + " needs a non-empty value";
                return result;
            }
            *p->second = value;
        } else if (auto c = counts.find(arg); c != counts.end()) {
            long number = 0;
            // Both bounds are inclusive: --runs accepts 1 and 2147483647 but refuses 0 and
            // 2147483648.
            if (!ParseLong(value, number) || number < c->second.least || number > kMost) {
                result.error = arg + " takes a whole number from " +
                               std::to_string(c->second.least) + " to " + std::to_string(kMost) +
                               ", not '" + value + "'";
                return result;
            }
            *c->second.out = number;
        } else if (arg == "--lang") {
            o.language = LanguageOfCode(value);
            if (!o.language) {
                result.error = "--lang takes one of " + LanguageCodes() + ", not '" + value + "'";
                return result;
            }
        } else if (arg == "--text-size") {
            long percent = 0;
            if (!ParseLong(value, percent) ||
                (percent != 100 && percent != 125 && percent != 150)) {
                result.error = "--text-size takes 100, 125 or 150, not '" + value + "'";
                return result;
            }
            o.textSize = static_cast<int>(percent);
        } else if (arg == "--dt") {
            float dt = 0;
            // ParseFloat has already refused NaN, which would slip through both comparisons here
            // because each is false for it.
            if (!ParseFloat(value, dt) || dt <= 0.0f || dt > 10.0f) {
                result.error = "--dt takes seconds above 0 and at most 10, not '" + value + "'";
                return result;
            }
            o.fixedDeltaTime = dt;
        } else {
            // Only --frames gets this far, because takesValue let no other name through.
            long frames = 0;
            // The front ends read a limit of 0 as "no limit", so 0 is not a number of frames.
            if (!ParseLong(value, frames) || frames < 1) {
                result.error = "--frames takes a whole number of at least 1, not '" + value + "'";
                return result;
            }
            o.maxFrames = frames;
        }
    }
    // The probe is a child of the game: it does nothing else, so it can never start another.
    if (o.probeGl && args.size() != 1) {
        // The test counts arguments, so even --probe-gl given twice is refused.
        result.error = "--probe-gl takes no other options";
        return result;
    }
    // Only the final value is judged: --renderer x --renderer gpu passes, while a bad --text-size
    // fails at once even if a good one follows.
    if (o.renderer && *o.renderer != "auto" && *o.renderer != "gpu" && *o.renderer != "software") {
        result.error = "--renderer takes auto, gpu or software, not '" + *o.renderer + "'";
        return result;
    }
    if (o.fullscreen && o.windowed) {
        result.error = "--fullscreen and --windowed exclude each other";
        return result;
    }
    if (o.checkLayout && (o.autoplay || o.scriptFile)) {
        result.error = "--check-layout excludes --autoplay and --script";
        return result;
    }
    // The bot changes the save behind the input's back, so its sessions cannot be replayed.
    if ((o.recordFile || o.replayFile) &&
        (o.autoplay || o.checkLayout || o.updateUrl || o.updateCheckUrl)) {
        result.error =
            "--record and --replay exclude --autoplay, --check-layout, --update and "
            "--update-check";
        return result;
    }
    if (o.updateUrl && o.updateCheckUrl) {
        result.error = "--update and --update-check exclude each other";
        return result;
    }
    if (o.recordFile && o.replayFile) {
        result.error = "--record and --replay exclude each other";
        return result;
    }
    if (o.replayFile && o.scriptFile) {
        result.error = "--replay excludes --script (the recording holds the script's input)";
        return result;
    }
    // A replay starts from the recorded save, which must never land on a player's.
    if (o.replayFile && o.dataDir) {
        result.error = "--replay plays in a throwaway data folder and takes no --data-dir";
        return result;
    }
    // These two options name what can be rewritten, the pictures of a folder or the states of a
    // recording; without either there is nothing to update.
    if (o.updateGolden && !o.goldenDir && !o.replayFile) {
        result.error = "--update-golden needs --golden-dir or --replay";
        return result;
    }
    // This comes before the check for --autoplay, so a misspelt policy is reported first even
    // without the bot.
    if (o.policy && *o.policy != "standard" && *o.policy != "novice") {
        result.error = "--policy takes standard or novice, not '" + *o.policy + "'";
        return result;
    }
    if (o.json && !o.history) {
        result.error = "--json needs --history";
        return result;
    }
    // The bot's other options need no mention: as --autoplay is excluded here, --history --runs 3
    // fails in the table check below.
    if (o.history && (o.autoplay || o.scriptFile || o.updateUrl || o.updateCheckUrl)) {
        result.error = "--history excludes --autoplay, --script, --update and --update-check";
        return result;
    }
    if (o.autoplay && o.scriptFile) {
        result.error = "--autoplay and --script exclude each other";
        return result;
    }
    // Options that have no effect without the bot. --seed is not among them because it also seeds
    // a session played without it.
    const std::vector<std::pair<const char*, bool>> botOnly = {
        {"--runs", o.runs.has_value()},         {"--stage", o.stage.has_value()},
        {"--hero", o.hero.has_value()},         {"--turn-cap", o.turnCap.has_value()},
        {"--report", o.reportFile.has_value()}, {"--revive", o.takeRevive},
        {"--policy", o.policy.has_value()},     {"--fast", o.fast},
    };
    // The first match in table order is named, not the first typed: --fast --hero 2 without the
    // bot reports --hero.
    for (const auto& [name, given] : botOnly) {
        if (given && !o.autoplay) {
            result.error = std::string(name) + " needs --autoplay";
            return result;
        }
    }
    // Run i plays seed + i, which must still fit the generator's seed.
    if (o.seed && *o.seed > kMost - (o.runs.value_or(1) - 1)) {
        // With --runs 10 the last run plays seed + 9, so the largest seed allowed is 2147483647 -
        // 9 = 2147483638. The limit is found by subtracting because seed + runs could overflow
        // where long has 32 bits. Without --runs the count is 1, nothing is subtracted and every
        // seed that passed the loop fits.
        const long runs = o.runs.value_or(1);
        result.error = "--seed " + std::to_string(*o.seed) + " with --runs " +
                       std::to_string(runs) + " would seed the last run past " +
                       std::to_string(kMost) + "; take a seed of at most " +
                       std::to_string(kMost - (runs - 1));
        return result;
    }
    return result;
}

// Nothing ties this text to the parser, so a changed option, limit or default must be edited here
// too. The default of one run, for example, also stands in the seed check as value_or(1).
std::string UsageText() {
    return "Usage: tencards [options]\n"
           "\n"
           "  --help, -h          show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window and without an audio device\n"
           "  --dt SECONDS        run a fixed frame step instead of real time\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep the save file, settings and log in DIR (with --autoplay\n"
           "                      the bot adds the heroes and stages it plays to that save)\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "  --screenshot FILE   write the last frame to FILE as PNG\n"
           "  --script FILE       run the commands of a script file\n"
           "  --update URL        update the tables and resources from an update server\n"
           "  --update-ca FILE    with --update or --update-check: trust the certificates in\n"
           "                      FILE instead of the system's\n"
           "  --update-check URL  check an update server at start, before the start menu,\n"
           "                      install what it has, then play\n"
           "  --fullscreen        start in full screen\n"
           "  --windowed          start in a window\n"
           "  --renderer NAME     draw the window with: auto (default: software when the GL\n"
           "                      driver itself draws on the processor, else the GPU's), gpu\n"
           "                      or software; the settings' Renderer line stays stored\n"
           "  --probe-gl          print the GL driver's renderer name and exit (the game asks\n"
           "                      this of itself at start)\n"
           "  --gm                open the developer console; the ` key toggles it in this\n"
           "                      session (in a release build only with --gm or --script)\n"
           "  --lang CODE         play this session in one language (en, de, zh-Hans, ...);\n"
           "                      the language chosen in the settings stays stored\n"
           "  --text-size N       text at N percent (100, 125 or 150) in this session; the\n"
           "                      size chosen in the settings stays stored\n"
           "  --check-layout      check every screen in every language headless at every text\n"
           "                      size (only at --text-size N when given): one line per text\n"
           "                      or widget that does not fit, exit 1 when there is any\n"
           "  --golden-dir DIR    where the script's golden pictures are (golden NAME)\n"
           "  --update-golden     rewrite the golden pictures instead of comparing (with\n"
           "                      --replay: rewrite the recording's states to the replayed)\n"
           "  --record FILE       write every input of this session, its seed and starting\n"
           "                      save to FILE (a fixed frame step: --dt, else 1/30 s)\n"
           "  --replay FILE       play a recorded session headless; exit 0 when it ends as\n"
           "                      recorded, else 1 naming the first frame that differs\n"
           "  --history           print the recorded runs, newest first, and exit\n"
           "  --json              with --history: print them as JSON\n"
           "\n"
           "  --autoplay          a bot plays whole runs from the start menu and reports them\n"
           "                      (without --data-dir it plays in a throwaway folder in the\n"
           "                      temporary folder; Ctrl-C reports the runs played so far)\n"
           "  --runs N            runs to play (default 1)\n"
           "  --stage ID          play only this stage (default: cycle over every stage)\n"
           "  --hero ID           play only this hero (default: cycle over every hero)\n"
           "  --seed N            run i seeds the battle with N + i (without --autoplay: the\n"
           "                      seed of everything the session draws, so it can be played\n"
           "                      again)\n"
           "  --turn-cap N        end a run after N turns as \"turn cap\" (default 2000)\n"
           "  --revive            take the revive a run offers (default: decline it)\n"
           "  --report FILE       write every run and the totals as JSON to FILE\n"
           "  --policy NAME       how the bot plays: standard (default) or novice (a careful\n"
           "                      first-time player: the safest card in reach, no planning)\n"
           "  --fast              play on the battle rules alone, without the menus and\n"
           "                      screens (the same runs give the same report)\n";
}

// TC_VERSION must expand to a string literal, since it is joined to its neighbours at compile
// time. The space before it is needed: without it the name would be read as a literal suffix and
// not expanded.
std::string VersionText() {
    return "Ten Cards Deep " TC_VERSION "\n";
}

}  // namespace game
