#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"

namespace {

// The whole game booted once for every benchmark here; the bot plays on without end, cycling
// over the stages and heroes of the shipped tables.
struct Game {
    Game() {
        game::SetUpGame();
        game::BotPlan plan;
        plan.runs = 0;
        plan.seed = 99;
        session = std::make_unique<game::BotSession>(TC_BENCH_ASSET_DIR, data.Path(), plan, true);
    }
    eng::LogCapture quiet;
    game::ThrowawayFolder data;
    std::unique_ptr<game::BotSession> session;
};

Game& TheGame() {
    static Game* game = new Game();
    return *game;
}

// Whole runs headless, without drawing, at 1/30 s of game time a frame: from the start menu
// through the stage select, the battle and the end-of-run screen back to the menu.
void BM_BotWholeRuns(benchmark::State& state) {
    game::BotSession& session = *TheGame().session;
    long frames = 0;
    for (auto _ : state) {
        const std::size_t before = session.Bot().Runs().size();
        while (session.Bot().Runs().size() == before && !session.Bot().Finished()) {
            session.Step();
            ++frames;
        }
        if (session.Bot().Finished()) {
            state.SkipWithError("the bot stopped on a fault");
            return;
        }
    }
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_run"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotWholeRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
