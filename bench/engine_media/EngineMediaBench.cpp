/*
 * Times the software renderer on whole 720 x 1280 frames, and the text work under it alone.
 * Pictures are made up front by CardPicture, BusyScreen turns them and a frame number into a draw
 * list, and RenderFrames draws such lists, keeping its own stopwatch around Begin, Draw and End.
 * The four frame benchmarks pass it two switches: whether label texts change and whether pictures
 * are drawn. The last two benchmarks leave the renderer out and call text measuring and line
 * rasterising directly.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/backends/sdl/TextRaster.h"

namespace {

using namespace eng;

// A card-sized picture with a gradient and soft alpha edges, PNG-encoded like a shipped asset.
std::shared_ptr<const TextureAsset> CardPicture(int seed) {
    Image image(128, 180);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The soft border is two pixels wide: columns 0, 1, 126 and 127, rows 0, 1, 178 and
            // 179.
            const bool edge = x < 2 || y < 2 || x > 125 || y > 177;
            image.Set(x, y,
                      Rgba8{static_cast<std::uint8_t>((x * 2 + seed * 40) & 255),
                            static_cast<std::uint8_t>((y + seed * 70) & 255),
                            static_cast<std::uint8_t>((x + y + seed * 13) & 255),
                            static_cast<std::uint8_t>(edge ? 120 : 255)});
        }
    }
    // The encoder writes to a path, so the PNG goes through a temporary file that is read back and
    // removed; the asset is given the encoded bytes, not the pixels.
    const auto file =
        std::filesystem::temp_directory_path() / ("tc-bench-card-" + std::to_string(seed) + ".png");
    WritePng(image, file);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return std::make_shared<TextureAsset>("Card/" + std::to_string(seed), std::move(bytes), 128,
                                          180);
}

// Corners run top left, top right, bottom right, bottom left, with y growing downwards; the turned
// cards in BusyScreen are filled in the same order.
Quad Rect(float x, float y, float w, float h) {
    return {ScreenPoint{x, y}, ScreenPoint{x + w, y}, ScreenPoint{x + w, y + h},
            ScreenPoint{x, y + h}};
}

// A busy 720 x 1280 screen: a backdrop, 40 pictures (two of them turning) and 20 labels.
DrawList BusyScreen(const std::vector<std::shared_ptr<const TextureAsset>>& cards, int frame,
                    bool changeLabels, bool pictures) {
    DrawList list;
    list.clearColor = Color::FromBytes(20, 24, 32);
    DrawCommand backdrop;
    backdrop.type = DrawCommand::Type::Fill;
    backdrop.quad = Rect(0, 0, 720, 1280);
    backdrop.color = Color{0.1f, 0.12f, 0.2f, 1.0f};
    list.commands.push_back(backdrop);
    for (int i = 0; i < (pictures ? 40 : 0); ++i) {
        DrawCommand card;
        card.type = DrawCommand::Type::Image;
        // The 40 cards cycle through the given pictures. The modulo needs at least one, so the
        // list may be empty only when pictures is false.
        card.texture = cards[i % cards.size()];
        const float x = 20.0f + (i % 5) * 140.0f;
        const float y = 40.0f + (i / 5) * 150.0f;
        card.quad = Rect(x, y, 128, 180);
        // Cards 0 and 20 turn by 0.05 radians a frame about their centre. At frame 0 the cosine is
        // 1 and the sine 0, so the first corner is the centre plus (-64, -90), the same point Rect
        // gives.
        if (i % 20 == 0) {
            const float angle = frame * 0.05f;
            const float c = std::cos(angle), s = std::sin(angle);
            const ScreenPoint center{x + 64, y + 90};
            const ScreenPoint corners[4] = {{-64, -90}, {64, -90}, {64, 90}, {-64, 90}};
            for (int k = 0; k < 4; ++k)
                card.quad[k] = {center.x + c * corners[k].x - s * corners[k].y,
                                center.y + s * corners[k].x + c * corners[k].y};
        }
        card.color = Color{1, 1, 1, i % 7 == 0 ? 0.6f : 1.0f};
        list.commands.push_back(card);
    }
    for (int i = 0; i < 20; ++i) {
        DrawCommand label;
        label.type = DrawCommand::Type::Text;
        label.style.size = i % 4 == 0 ? 32.0f : 22.0f;
        label.style.bold = i % 3 == 0;
        label.style.outline = i % 5 == 0;
        label.tx = 30.0f;
        label.ty = 20.0f + i * 60.0f;
        // With twenty labels, frame * 20 + i gives no number twice across frames: label 4 of frame
        // 3 gets 64 and reads Gold 2368.
        const int value = changeLabels ? frame * 20 + i : i;
        label.runs.push_back({"Gold " + std::to_string(value * 37) + (i % 6 == 0 ? " 金币" : ""),
                              Vec2{0, 0}, Color::FromBytes(255, 220, 120), false});
        list.commands.push_back(label);
    }
    return list;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Up to 100 frames this index is the last one, so the figure is the slowest frame; with 200
    // frames it is index 198, the second slowest.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void RenderFrames(benchmark::State& state, bool changeLabels, bool pictures = true) {
    // Static, so the fonts outlive each renderer that is given their address, and carry over
    // between calls.
    static Fonts fonts;
    auto renderer = CreateSoftwareRenderer(&fonts);
    std::vector<std::shared_ptr<const TextureAsset>> cards;
    for (int i = 0; i < 8; ++i)
        cards.push_back(CardPicture(i));
    int frame = 0;
    // The first frame decodes the pictures and fills the caches; it is not measured.
    DrawList warm = BusyScreen(cards, frame, changeLabels, pictures);
    renderer->Begin(720, 1280);
    renderer->Draw(warm);
    renderer->End();
    std::vector<double> ms;
    for (auto _ : state) {
        ++frame;
        // Building the list falls inside the benchmark's own timing but outside the stopwatch, so
        // median_ms and p99_ms cover drawing alone.
        DrawList list = BusyScreen(cards, frame, changeLabels, pictures);
        const auto start = std::chrono::steady_clock::now();
        renderer->Begin(720, 1280);
        renderer->Draw(list);
        renderer->End();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    ReportPercentiles(state, ms);
    const RendererStats stats = renderer->Stats();
    state.counters["text_misses_per_frame"] =
        static_cast<double>(stats.textCacheMisses) / std::max<std::int64_t>(1, stats.framesDrawn);
}

// Every label shows a new number each frame: each one is laid out and rasterised.
void BM_SoftwareFrame_LabelsChanging(benchmark::State& state) {
    RenderFrames(state, true);
}
// The same labels each frame: text comes from the cache.
void BM_SoftwareFrame_LabelsUnchanged(benchmark::State& state) {
    RenderFrames(state, false);
}

// Only the backdrop and the labels, to show what text alone costs.
void BM_TextOnlyFrame_LabelsChanging(benchmark::State& state) {
    RenderFrames(state, true, false);
}
void BM_TextOnlyFrame_LabelsUnchanged(benchmark::State& state) {
    RenderFrames(state, false, false);
}

BENCHMARK(BM_SoftwareFrame_LabelsChanging)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SoftwareFrame_LabelsUnchanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextOnlyFrame_LabelsChanging)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TextOnlyFrame_LabelsUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Layout asks for text sizes all the time; repeated labels are answered from the cache.
void BM_MeasureLabel(benchmark::State& state) {
    static Fonts fonts;
    TextStyle style;
    int i = 0;
    const bool repeat = state.range(0) != 0;
    for (auto _ : state) {
        // Argument 1 repeats level 7; argument 0 counts i up, so each iteration of the loop has a
        // new text.
        const std::string text = "Level " + std::to_string(repeat ? 7 : i++) + " 地下城";
        benchmark::DoNotOptimize(fonts.Measure(text, style));
    }
}
BENCHMARK(BM_MeasureLabel)->Arg(0)->Arg(1);

// A screen's labels rasterised for the first time: outlined lines, each new, at sizes taking
// turns as a menu's titles and captions do (argument: how many sizes).
void BM_RasterizeNewLine(benchmark::State& state) {
    static Fonts fonts;
    const int sizes = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        TextRasterRequest request;
        request.utf8 = "Score " + std::to_string(i) + " in Forest Edge";
        // With two sizes the lines alternate between 21 and 24 pixels; with eight they step from
        // 21 to 42.
        request.pixelSize = 21 + 3 * (i % sizes);
        request.outlinePixels = 2;
        ++i;
        benchmark::DoNotOptimize(RasterizeText(fonts, request));
    }
}
BENCHMARK(BM_RasterizeNewLine)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
