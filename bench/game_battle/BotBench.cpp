#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"

namespace {

// The whole game booted once for every benchmark here; the bot plays on without end, cycling
// over the stages and heroes of the shipped tables.
void SetUpOnce() {
    [[maybe_unused]] static const bool done = [] {
        game::SetUpGame();
        return true;
    }();
}

// A memory file system where the system has one: every run books a synced history write and the
// menu saves the player, and on a disk those syncs wait on the disk, not on the game.
std::filesystem::path MemoryFolder() {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory, ec) ? memory
                                                     : std::filesystem::temp_directory_path();
}

struct Game {
    Game() {
        SetUpOnce();
        game::BotPlan plan;
        plan.runs = 0;
        plan.seed = 99;
        session = std::make_unique<game::BotSession>(TC_BENCH_ASSET_DIR, data.Path(), plan, true,
                                                     game::BotFrames::SkipIdle);
    }
    eng::LogCapture quiet;
    game::ThrowawayFolder data{MemoryFolder()};
    std::unique_ptr<game::BotSession> session;
};

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

// Whole runs with --fast: the same policy on the battle rules alone, no menus or screens, after
// the game has booted (booting is not counted). Registered first, so it runs before the game
// the other benchmarks share is booted.
void BM_FastBotWholeRuns(benchmark::State& state) {
    // Runs before the shared game boots: one game at a time.
    SetUpOnce();
    eng::LogCapture quiet;
    constexpr int kRuns = 2000;
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        game::ThrowawayFolder data;
        game::BotPlan plan;
        plan.runs = kRuns;
        plan.seed = 7;
        plan.fast = true;
        game::BotSession fast(TC_BENCH_ASSET_DIR, data.Path(), plan);
        if (!fast.RunToEnd(100000) || fast.Bot().ExitCode() != 0) {
            state.SkipWithError("the fast bot stopped on a fault");
            return;
        }
        seconds += fast.Bot().FastSeconds();
        runs += static_cast<long>(fast.Bot().Runs().size());
        state.SetIterationTime(fast.Bot().FastSeconds());
    }
    state.counters["runs_per_s"] = static_cast<double>(runs) / seconds;
}
BENCHMARK(BM_FastBotWholeRuns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Whole runs headless, without drawing, as `--autoplay` plays them: from the start menu through
// the stage select, the battle and the end-of-run screen back to the menu, stepping only the
// frames (of 1/30 s) something waits for. The data folder is on a memory file system (see
// MemoryFolder): the synced writes of the history and the save cost what the disk makes them.
void BM_BotWholeRuns(benchmark::State& state) {
    game::BotSession& session = *TheGame().session;
    long steps = 0;
    for (auto _ : state) {
        const std::size_t before = session.Bot().Runs().size();
        while (session.Bot().Runs().size() == before && !session.Bot().Finished()) {
            session.Step();
            ++steps;
        }
        if (session.Bot().Finished()) {
            state.SkipWithError("the bot stopped on a fault");
            return;
        }
    }
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps_per_run"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotWholeRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
