/*
 * Measures single frames of the game's UI on the software renderer: the loading screen, a busy
 * screen with moving widgets, the same screen at rest, and the draw list alone. Screen sets up the
 * game, a small scene, fonts and renderer, and its Frame() runs the logic and draws only on a
 * change. A benchmark builds its content, runs one or more untimed frames to let it settle, and
 * then hands a body to TimeFrames, which collects the times and reports them.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/media/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITexture.h"
#include "game/core/TimerManager.h"
#include "game/resources/AssetManager.h"
#include "game/setup/GameSetup.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/PanelManager.h"

namespace {

namespace fs = std::filesystem;

// Indentation gives the nesting. BuildBusyScreen finds its parent by the path
// UIRoot_uipkg/Camera/UIParent, so these names have to match it.
constexpr const char* kScene = R"(node AppMain
node UIRoot_uipkg
  component UIRoot
  node Camera
    node UIParent
    node UITips
    node normalUIEffect
      component TweenAlpha
        duration 0.2
)";

// Points the store at a copy of the shipped panels laid out as the built asset folder is.
fs::path StoreWithShippedPanels() {
    // Without the variable the panels are looked for under the current directory. A missing
    // content/ui folder throws at the directory iterator.
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    const fs::path source = fs::path(root ? root : ".") / "content" / "ui";
    const fs::path store = fs::temp_directory_path() / "tc-bench-ui";
    const fs::path panels = store / "BuildResData" / "ResUI" / "UIPKG";
    // The folder has a fixed name and is not removed afterwards, so a later run finds it filled.
    // That is why the copies must be allowed to overwrite.
    fs::create_directories(panels);
    for (const auto& entry : fs::directory_iterator(source))
        fs::copy_file(entry.path(), panels / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    return store;
}

// The game's UI over the software renderer at 720 x 1280, as the headless front end draws it.
struct Screen {
    Screen() {
        game::SetUpGame();
        eng::ResourceStore::Main().SetRoot(StoreWithShippedPanels());
        // The deleter does nothing because fonts is a member and not owned by the pointer. The
        // destructor has to take the measurer back before fonts goes away.
        eng::UIText::SetMeasurer(std::shared_ptr<eng::TextMeasurer>(&fonts, [](auto*) {}));
        renderer = eng::CreateSoftwareRenderer(&fonts);
        game::TimerManager::Instance().Init();
        // Gives the same scene text whatever name is asked for, and must be set before LoadScene.
        world.SetSceneProvider([](std::string_view) -> std::optional<eng::SceneSource> {
            return eng::SceneSource{kScene, "Bench.node", 0};
        });
        world.LoadScene("Bench");
    }
    ~Screen() {
        // All of this runs while the members still exist: the measurer is detached from fonts, the
        // panels are closed, and a last step of no time follows before the world is destroyed.
        eng::UIText::SetMeasurer(nullptr);
        game::PanelManager::Instance().CloseAllPanel();
        world.Step(0.0f);
    }

    // One frame: logic, then drawing when something changed. True when it drew.
    bool Frame() {
        // A fixed step, so game time per frame does not depend on the machine's speed. Assets and
        // timers run before the UI update, so what they change shows in the same frame.
        world.Step(1.0f / 30.0f);
        game::AssetManager::Instance().Tick();
        game::TimerManager::Instance().OnUpdate();
        if (!ui.Update(world))
            return false;
        renderer->Begin(720, 1280);
        renderer->Draw(ui.List());
        renderer->End();
        return true;
    }

    // Declared before the renderer, which holds a pointer to it, and therefore destroyed after it.
    eng::Fonts fonts;
    std::unique_ptr<eng::Renderer> renderer;
    eng::World world;
    eng::UIFrame ui;
};

// Runs frames, timing each, and reports the median and 99th percentile in microseconds.
template <typename Body>
void TimeFrames(benchmark::State& state, Body body) {
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        // The clock is read before the vector grows, so storing the sample is not part of it.
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (micros.empty())
        return;
    // With 1000 frames these are the sorted samples 500 and 990. With 100 frames or fewer the 99th
    // percentile is simply the largest one.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

void BM_LoadingScreenFrame(benchmark::State& state) {
    Screen screen;
    game::LoadingUI::Instance().Open();
    // Opening and the first few frames stay out of the figures.
    for (int i = 0; i < 5; ++i)
        screen.Frame();
    TimeFrames(state, [&] { screen.Frame(); });
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMicrosecond);

// 40 widgets (half pictures, half labels) of which 10 move under running tweens.
void BuildBusyScreen(Screen& screen) {
    eng::Node* parent = screen.world.FindActive("UIRoot_uipkg/Camera/UIParent");
    eng::Node* panel = parent->CreateChild("BusyUI");
    panel->AddComponent<eng::Panel>();
    for (int i = 0; i < 40; ++i) {
        std::string name = "w";
        name += std::to_string(i);
        eng::Node* node = panel->CreateChild(name);
        // Five columns and eight rows: widget 0 is at (-300, -560), widget 39 in column 4 and row
        // 7 at (300, 420).
        node->SetLocalPosition({-300.0f + 150.0f * (i % 5), -560.0f + 140.0f * (i / 5), 0.0f});
        if (i % 2 == 0) {
            auto* picture = node->AddComponent<eng::UITexture>();
            picture->SetTexturePath("BuildResData/ResUI/UIPKG/white");
            picture->SetSize(120, 100);
            picture->SetColor({0.2f + 0.02f * i, 0.4f, 0.6f, 1.0f});
        } else {
            auto* label = node->AddComponent<eng::Label>();
            std::string text = "Label ";
            text += std::to_string(i);
            label->SetText(text);
            label->SetOutline(true);
        }
        // Widgets 0, 4, 8 up to 36. All are even, so only pictures move and the labels stay where
        // they are.
        if (i % 4 == 0) {
            auto* move = node->AddComponent<eng::TweenPosition>();
            move->from = node->LocalPosition();
            move->to = node->LocalPosition() + eng::Vec3{0.0f, 40.0f, 0.0f};
            move->duration = 1.0f;
            // Goes back and forth without end, 30 frames each way at a thirtieth of a second, so
            // the motion lasts as long as the benchmark does.
            move->style = eng::TweenStyle::PingPong;
            move->PlayForward();
        }
    }
}

void BM_FortyWidgetsTenTweensFrame(benchmark::State& state) {
    Screen screen;
    BuildBusyScreen(screen);
    for (int i = 0; i < 5; ++i)
        screen.Frame();
    TimeFrames(state, [&] { screen.Frame(); });
}
BENCHMARK(BM_FortyWidgetsTenTweensFrame)->Unit(benchmark::kMicrosecond);

// A still screen: the frame's logic and the change check, which must find nothing to draw.
void BM_IdleScreenFrame(benchmark::State& state) {
    Screen screen;
    BuildBusyScreen(screen);
    // Stopped before the untimed frames, so that the last change is already drawn when timing
    // starts.
    for (eng::TweenPosition* move : screen.world.FindActive("UIRoot_uipkg/Camera/UIParent/BusyUI")
                                        ->GetComponentsInChildren<eng::TweenPosition>())
        move->Stop();
    for (int i = 0; i < 5; ++i)
        screen.Frame();
    // Frame() returns whether it drew, so this counts drawn frames. Anything above zero means the
    // idle times include drawing.
    long drawn = 0;
    TimeFrames(state, [&] { drawn += screen.Frame(); });
    state.counters["frames_drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_IdleScreenFrame)->Unit(benchmark::kMicrosecond);

// Building the draw list of 20 labels whose text did not change (layouts are reused).
void BM_UnchangedLabelsDrawList(benchmark::State& state) {
    Screen screen;
    BuildBusyScreen(screen);
    screen.Frame();
    // No world step comes in between, so even the running tweens stand still and only the update
    // itself is measured.
    TimeFrames(state, [&] { benchmark::DoNotOptimize(screen.ui.Update(screen.world)); });
}
BENCHMARK(BM_UnchangedLabelsDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
