/*
 * Measures how long a battle frame takes from UI update to present and reports percentiles as
 * counters. main may re-execute the process under xvfb-run, then hands over to Google Benchmark.
 * The benchmark opens a Window, plays a bot session until a battle panel is up, and times each
 * drawn frame with its own clock, so the session's steps stay out of the counters although the
 * library's own time includes them. Window stores a failure as text in error, which must be
 * checked before its renderer is used.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/media/PicturePreload.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UIDrawList.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/setup/GameSetup.h"
#include "game/ui/PanelManager.h"

// The bot's battle drawn by a window's own renderer (the GPU's, or what the display offers)
// at 720 x 1280, beside the same window's empty clear-and-present frame. Without a display the
// program runs itself again under a virtual X server when one is installed.
namespace {

using bench_support::Clock;
using bench_support::MicrosSince;
using bench_support::Percentile;

struct Window {
    Window() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("frames", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight, 0);
        if (!window) {
            error = std::string("no window: ") + SDL_GetError();
            return;
        }
        // ForWindow reports failure by throwing; catching it lets the constructor finish, so the
        // destructor still releases the window and the video subsystem.
        try {
            renderer = eng::SdlRenderer::ForWindow(window, &fonts);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // The renderer goes before the window it draws to, and both go before the video subsystem.
    ~Window() {
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The size is asked for before the clock starts, so only Begin, an empty Draw and End are
    // timed.
    double EmptyFrame() {
        int w = 0, h = 0;
        renderer->OutputSize(w, h);
        const auto start = Clock::now();
        renderer->Begin(w, h);
        renderer->Draw(eng::DrawList{});
        renderer->End();
        return MicrosSince(start);
    }

    eng::Fonts fonts;
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::string error;
};

void BM_WindowBattleFrame(benchmark::State& state) {
    eng::LogCapture quiet;
    game::SetUpGame();
    Window window;
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    // Declared before the session, so it is destroyed after the session that was given its path.
    game::ThrowawayFolder data;
    game::BotPlan plan;
    plan.runs = 0;
    plan.seed = 99;
    game::BotSession session(TC_BENCH_ASSET_DIR, data.Path(), plan, true);
    // As the window does behind the logo before the start menu takes taps (the bot skips it).
    eng::PicturePreload pictures(eng::ResourceStore::Main());
    // Runs to completion before the first timed frame, so preparing these pictures does not show
    // up in the percentiles.
    while (!pictures.Done())
        pictures.Step(*window.renderer, std::chrono::seconds(1));
    eng::UIFrame ui;
    std::vector<double> frames, empties;
    long seen = 0;
    for (auto _ : state) {
        // Steps the session until the battle is up without the TeachUI panel; other steps are
        // neither drawn nor timed. One iteration can hold many steps but records exactly one
        // frame.
        for (;;) {
            session.Step();
            if (session.Bot().Finished()) {
                state.SkipWithError("the bot stopped on a fault");
                return;
            }
            if (game::PanelManager::Instance().FindPanel("TeachUI") ||
                !game::PanelManager::Instance().FindPanel("BattleUI"))
                continue;
            const auto start = Clock::now();
            ui.Update(session.World());
            int w = 0, h = 0;
            window.renderer->OutputSize(w, h);
            window.renderer->Begin(w, h);
            window.renderer->Draw(ui.List());
            window.renderer->End();
            frames.push_back(MicrosSince(start));
            break;
        }
        // Empty frames are taken among the battle frames so both meet similar conditions: 25
        // iterations give samples after the 10th and the 20th.
        if (++seen % 10 == 0)
            empties.push_back(window.EmptyFrame());
    }
    // Ensures at least one empty sample when fewer than ten iterations ran.
    empties.push_back(window.EmptyFrame());
    state.SetLabel(window.renderer->BackendName());
    const double median = Percentile(frames, 50);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(frames, 99);
    state.counters["max_us"] = Percentile(frames, 100);
    state.counters["empty_us"] = Percentile(empties, 50);
    // The floor of 0.001 microseconds prevents a division by zero; a median of 900 over an empty
    // frame of 300 gives 3.
    state.counters["x_empty"] = median / std::max(Percentile(empties, 50), 1e-3);
}
// The library may call the function several times while it looks for an iteration count that fills
// the minimum time, and each call builds its window and session anew.
BENCHMARK(BM_WindowBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // No display: once, the same program under a virtual X server, where one is installed.
    if (!std::getenv("DISPLAY") && !std::getenv("TC_BENCH_UNDER_XVFB") &&
        std::system("command -v xvfb-run > /dev/null 2>&1") == 0) {
        // The new process inherits this variable and so does not take this branch a second time.
        setenv("TC_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 800x1400x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp finds the end of the arguments by this null entry.
        args.push_back(nullptr);
        // Returns only on failure; the benchmarks then run here, and a missing display is reported
        // through Window's error.
        execvp("xvfb-run", args.data());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
