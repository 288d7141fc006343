#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/backends/headless/HeadlessApp.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/media/PicturePreload.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UITraversal.h"
#include "game/battle/BattleLogic.h"
#include "game/bot/Autoplay.h"
#include "game/bot/BotSession.h"
#include "game/player/GameData.h"
#include "game/screens/TeachUI.h"
#include "game/setup/GameSetup.h"
#include "game/ui/PanelManager.h"

// Frames of the real game at 720 x 1280 with the software renderer, each the frame's step and
// its drawing, reported as median and 99th percentile in microseconds beside the empty frame (a
// clear and present) measured in the same run.
namespace {

using bench_support::Clock;
using bench_support::MicrosSince;
using bench_support::Percentile;
using bench_support::ThreadCpuMicros;

// The yardstick: clearing a frame and presenting it, with nothing on it.
class EmptyFrame {
  public:
    EmptyFrame() { renderer_->SetPartialRedraw(false); }
    void TimeOne() {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMicros();
        renderer_->Begin(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
        renderer_->Draw(list_);
        renderer_->End();
        cpu_.push_back(ThreadCpuMicros() - cpuStart);
        micros_.push_back(MicrosSince(start));
    }
    double Median() const { return Percentile(micros_, 50); }
    double CpuMedian() const { return Percentile(cpu_, 50); }

  private:
    std::unique_ptr<eng::Renderer> renderer_ = eng::CreateSoftwareRenderer(nullptr);
    eng::DrawList list_;
    std::vector<double> micros_;
    std::vector<double> cpu_;
};

// Frame times of one benchmark: wall time, and the thread's processor time beside it.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> draws;
};

void Report(benchmark::State& state, const FrameTimes& times, EmptyFrame& empty) {
    if (times.wall.empty()) {
        state.SkipWithError("no frame of this screen was seen");
        return;
    }
    const double median = Percentile(times.wall, 50);
    const double p99 = Percentile(times.wall, 99);
    const double emptyMedian = std::max(empty.Median(), 1e-3);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = Percentile(times.wall, 100);
    state.counters["empty_us"] = emptyMedian;
    state.counters["x_empty"] = median / emptyMedian;
    state.counters["p99_x_empty"] = p99 / emptyMedian;
    state.counters["frames"] = static_cast<double>(times.wall.size());
    if (!times.cpu.empty()) {
        const double emptyCpu = std::max(empty.CpuMedian(), 1e-3);
        state.counters["cpu_median_us"] = Percentile(times.cpu, 50);
        state.counters["cpu_p99_us"] = Percentile(times.cpu, 99);
        state.counters["cpu_max_us"] = Percentile(times.cpu, 100);
        state.counters["cpu_empty_us"] = emptyCpu;
        state.counters["cpu_p99_x_empty"] = Percentile(times.cpu, 99) / emptyCpu;
    }
    if (!times.draws.empty()) {
        state.counters["draw_median_us"] = Percentile(times.draws, 50);
        state.counters["draw_p99_us"] = Percentile(times.draws, 99);
    }
}

bool PanelUp(const char* name) {
    return game::PanelManager::Instance().FindPanel(name) != nullptr;
}

// The whole game booted headless with the bot playing whole runs and every frame drawn.
// The bot leaves the start menu at once, so the pictures the game preloads behind its logo
// (BM_StartupToUsableMenu shows them all ready by the time the menu takes taps) are made ready
// first, unless the boot itself is measured.
struct Game {
    explicit Game(game::BotPlan plan, bool afterStartup = true) {
        game::SetUpGame();
        session = std::make_unique<game::BotSession>(TC_BENCH_ASSET_DIR, data.Path(), plan, true);
        if (!afterStartup)
            return;
        session->Draw();
        eng::PicturePreload pictures(eng::ResourceStore::Main());
        while (!pictures.Done())
            pictures.Step(session->App().GetRenderer(), std::chrono::seconds(1));
    }
    // One frame, timed: the step and the drawing.
    double Frame() {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMicros();
        session->Step();
        const auto stepped = Clock::now();
        session->Draw();
        lastDraw = MicrosSince(stepped);
        lastCpu = ThreadCpuMicros() - cpuStart;
        return MicrosSince(start);
    }
    // Times one frame into `times`.
    void TimeFrame(FrameTimes& times) {
        times.wall.push_back(Frame());
        times.cpu.push_back(lastCpu);
        times.draws.push_back(lastDraw);
    }
    // The drawing part of the last frame, and the processor time of all of it.
    double lastDraw = 0.0;
    double lastCpu = 0.0;
    eng::LogCapture quiet;
    game::ThrowawayFolder data;
    std::unique_ptr<game::BotSession> session;
};

game::BotPlan EndlessRuns() {
    game::BotPlan plan;
    plan.runs = 0;
    plan.seed = 99;
    return plan;
}

// Why the bot stopped, for the benchmark's error.
std::string BotFault(game::BotSession& session) {
    std::string why = "the bot stopped on a fault";
    const game::ReportContext context = session.Bot().Context();
    for (const std::string& fault : context.faults)
        why += ": " + fault;
    for (const std::string& line : context.logErrors)
        why += "; log: " + line;
    for (const auto& run : session.Bot().Runs()) {
        for (const std::string& fault : run.faults)
            why += ": " + fault;
    }
    return why;
}

// Whether the start menu is up and a tap on its start button would reach it: the loading screen
// and the screen-change cover gone, the menu faded in fully, nothing over the button.
bool StartButtonTakesTaps(const eng::World& world) {
    if (PanelUp("LoadingUI") || PanelUp("ChangeDayEffectUI"))
        return false;
    eng::Node* menu = game::PanelManager::Instance().FindPanel("LoginUI");
    eng::Node* start = menu ? menu->Find("Grid/new") : nullptr;
    if (!start || !start->ActiveInHierarchy())
        return false;
    const std::vector<eng::UIEntry> entries = eng::CollectUI(world);
    for (const eng::UIEntry& entry : entries) {
        if (entry.node != start || !entry.hittable || entry.hitAlpha < 0.999f)
            continue;
        eng::ScreenPoint centre{0.0f, 0.0f};
        for (const eng::ScreenPoint& p : entry.hitQuad)
            centre = {centre.x + p.x / 4.0f, centre.y + p.y / 4.0f};
        eng::Node* hit = eng::HitTest(entries, centre);
        return hit && (hit == start || hit->IsDescendantOf(start));
    }
    return false;
}

// From nothing to a start menu that takes a tap: booting the game (tables, assets, fonts, the
// first scene) in wall time, then the frames until the start button is live, each counted as
// the longer of its wall time and its 1/30 s of game time, as a paced window would play them.
void BM_StartupToUsableMenu(benchmark::State& state) {
    std::vector<double> usable;
    std::vector<double> boots;
    for (auto _ : state) {
        const auto start = Clock::now();
        game::BotPlan idle;
        idle.stage = -1;
        Game game(idle, false);
        double seconds = MicrosSince(start) / 1e6;
        boots.push_back(seconds * 1e3);
        constexpr double kFrameSeconds = 1.0 / 30.0;
        for (int frame = 0; frame < 600 && !StartButtonTakesTaps(game.session->World()); ++frame)
            seconds += std::max(game.Frame() / 1e6, kFrameSeconds);
        usable.push_back(seconds);
    }
    // The first boot is the one a player waits for: nothing of it is cached in the process yet.
    state.counters["first_usable_s"] = usable.front();
    state.counters["first_boot_ms"] = boots.front();
    state.counters["usable_s"] = Percentile(usable, 50);
    state.counters["boot_ms"] = Percentile(boots, 50);
}
// Registered first so that its first boot is the process's first.
BENCHMARK(BM_StartupToUsableMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptyFrame(benchmark::State& state) {
    EmptyFrame empty;
    EmptyFrame timed;
    FrameTimes times;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMicros();
        timed.TimeOne();
        times.cpu.push_back(ThreadCpuMicros() - cpuStart);
        times.wall.push_back(MicrosSince(start));
        empty.TimeOne();
    }
    Report(state, times, empty);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Steps the game, `before` ahead of every frame, and times each frame after which `wanted`
// holds (with the empty frame every tenth); a bot that stopped on a fault ends the benchmark.
template <typename Before, typename Wanted>
void TimeFramesWhere(benchmark::State& state, Game& game, Before before, Wanted wanted) {
    EmptyFrame empty;
    FrameTimes times;
    long seen = 0;
    for (auto _ : state) {
        for (;;) {
            before();
            const double micros = game.Frame();
            if (game.session->Bot().Finished()) {
                state.SkipWithError(BotFault(*game.session).c_str());
                return;
            }
            if (wanted()) {
                times.wall.push_back(micros);
                times.cpu.push_back(game.lastCpu);
                times.draws.push_back(game.lastDraw);
                break;
            }
        }
        if (++seen % 10 == 0)
            empty.TimeOne();
    }
    empty.TimeOne();
    Report(state, times, empty);
    // What the renderer did over the whole session, timed frames or not: counts that, unlike
    // times, do not move with the machine's load.
    const eng::RendererStats drawn = game.session->App().GetRenderer().Stats();
    state.counters["session_mpx_per_frame"] =
        static_cast<double>(drawn.pixelsRedrawn) / 1e6 /
        static_cast<double>(std::max<std::int64_t>(drawn.framesDrawn, 1));
    state.counters["session_stretched"] = static_cast<double>(drawn.scaledPicturesMade);
    state.counters["session_made_ahead"] =
        static_cast<double>(drawn.textPreparedAhead + drawn.scaledPreparedAhead);
}

// Battle frames while the bot plays, without the screen-change cover. Plain: the tutorial is
// closed as soon as it shows, as a player reading it would. Tutorial: every battle starts with
// it, and its shade stays over the board while the bot plays under it.
void BM_BattleScreenFrame(benchmark::State& state, bool tutorial) {
    Game game(EndlessRuns());
    int teachFrames = 0;
    const auto before = [&] {
        if (tutorial && !PanelUp("BattleUI"))
            game::GameData::Instance().TeachID = 0;
        // Read a second of each page, then on, as the page's own button does.
        teachFrames = PanelUp("TeachUI") && PanelUp("BattleUI") ? teachFrames + 1 : 0;
        if (!tutorial && teachFrames >= 30 && teachFrames % 15 == 0)
            game::TeachUI::Instance().Next(nullptr);
    };
    TimeFramesWhere(state, game, before, [&] {
        return PanelUp("BattleUI") && !PanelUp("ChangeDayEffectUI") &&
               PanelUp("TeachUI") == tutorial;
    });
}
BENCHMARK_CAPTURE(BM_BattleScreenFrame, plain, false)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_BattleScreenFrame, tutorial, true)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

// Frames while the screen-change cover fades in and out between the screens of whole runs;
// a few hundred such frames, so that the 99th percentile is not simply the largest.
void BM_ScreenChangeFrame(benchmark::State& state) {
    Game game(EndlessRuns());
    TimeFramesWhere(
        state, game, [] {}, [] { return PanelUp("ChangeDayEffectUI"); });
}
BENCHMARK(BM_ScreenChangeFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A menu opened over the start menu once that takes taps, its frames timed from the opening
// fade through a second and a half shown to its closing; then again. The bot is given a plan
// it cannot play, so it stays out of the way.
void BM_MenuFrame(benchmark::State& state, const char* screen) {
    game::BotPlan idle;
    idle.stage = -1;
    Game game(idle);
    for (int i = 0; i < 300 && !StartButtonTakesTaps(game.session->World()); ++i)
        game.Frame();
    EmptyFrame empty;
    FrameTimes times;
    const bool startMenu = std::string(screen) == "LoginUI";
    constexpr int kShownFrames = 45;
    int shown = 0;
    bool closing = false;
    for (auto _ : state) {
        if (!startMenu && !closing && shown == 0 && !PanelUp(screen))
            game::PanelManager::Instance().CreatePanel(screen);
        game.TimeFrame(times);
        if (startMenu)
            continue;
        if (!closing && ++shown >= kShownFrames) {
            game::PanelManager::Instance().ClosePanel(screen);
            closing = true;
        } else if (closing && !PanelUp(screen)) {
            closing = false;
            shown = 0;
            empty.TimeOne();
        }
    }
    empty.TimeOne();
    Report(state, times, empty);
}
BENCHMARK_CAPTURE(BM_MenuFrame, LoginUI, "LoginUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, StageUI, "StageUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, HeroInfoUI, "HeroInfoUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, SkillInfoUI, "SkillInfoUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, ChengjiuUI, "ChengjiuUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, GameSetUI, "GameSetUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, GushiUI, "GushiUI")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, BattleEndUI, "BattleEndUI")->Unit(benchmark::kMicrosecond);

}  // namespace
