/*
 * Times the UI's way from widgets to draw list on one fixed screen, in three cases: tweens
 * running, list building alone, and nothing moving. Each benchmark builds its own Screen40, which
 * sets process-wide state such as the screen size, text measurer and sprite source and clears
 * those at the end, so two must not be alive at once. Stepping the world advances the tweens;
 * UIFrame::Update then brings the list up to date and reports whether a redraw is needed.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Asset.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace {

// A menu-like screen: 40 widgets (25 sprites, 10 labels, 5 textures) in two panels, with 10
// looping tweens (alpha, position, scale) on them.
struct Screen40 {
    std::unique_ptr<eng::World> world;

    Screen40() {
        eng::Time::Reset();
        eng::Screen::SetSize(1080, 1920);
        eng::UIText::SetMeasurer(std::make_shared<eng::FixedWidthMeasurer>());
        // No image bytes, only a size of 512 x 512: the benchmarks here build draw lists but do
        // not draw them.
        auto atlas = std::make_shared<eng::TextureAsset>("atlas.png", eng::Bytes{}, 512, 512);
        auto source = std::make_shared<eng::MapSpriteSource>();
        eng::SpriteFrame frame;
        frame.texture = atlas;
        frame.width = frame.height = 64.0f;
        frame.borderLeft = frame.borderRight = frame.borderTop = frame.borderBottom = 12.0f;
        source->Add("frame", frame);
        eng::Sprite::SetSource(source);

        world = std::make_unique<eng::World>();
        eng::Node* root = world->CreateRoot("UIRoot");
        root->AddComponent<eng::UIRoot>();
        eng::Node* panels[2] = {root->CreateChild("MainUI"), root->CreateChild("PopWordUI")};
        panels[0]->AddComponent<eng::Panel>();
        panels[1]->AddComponent<eng::Panel>()->SetDepth(10);
        int tweens = 0;
        for (int i = 0; i < 40; ++i) {
            std::string name = "w";
            name += std::to_string(i);
            // Even widgets go to the first panel and odd ones to the second, so the first holds 20
            // sprites and the second the 10 labels, 5 textures and 5 sprites.
            eng::Node* n = panels[i % 2]->CreateChild(name);
            // Five columns and eight rows: widget 13 is in column 3 of row 2, at (120, -220).
            n->SetLocalPosition({static_cast<float>(i % 5) * 120.0f - 240.0f,
                                 static_cast<float>(i / 5) * 140.0f - 500.0f, 0.0f});
            if (i % 4 == 1) {
                auto* label = n->AddComponent<eng::Label>();
                std::string text = "[ffd200]Gold[-] ";
                text += std::to_string(i * 1000);
                text += " coins gained";
                label->SetText(text);
                label->SetOverflow(eng::Label::Overflow::ResizeHeight);
                label->SetSize(200.0f, 40.0f);
                label->SetOutline(true);
            } else if (i % 8 == 3) {
                auto* texture = n->AddComponent<eng::UITexture>();
                texture->SetTexture(atlas, "hero_iconpkg");
                texture->SetSize(100.0f, 100.0f);
            } else {
                auto* sprite = n->AddComponent<eng::Sprite>();
                sprite->SetSpriteName("frame");
                sprite->SetType(i % 3 == 0 ? eng::Sprite::Type::Sliced : eng::Sprite::Type::Simple);
                sprite->SetSize(110.0f, 60.0f);
            }
            // The first ten widgets that are not labels get a tween: 0, 2, 3, 4, 6, 7, 8, 10, 11
            // and 12. The kinds take turns, which gives four alpha, three position and three scale
            // tweens.
            if (tweens < 10 && i % 4 != 1) {
                eng::Tweener* t = nullptr;
                switch (tweens % 3) {
                    case 0: {
                        auto* a = n->AddComponent<eng::TweenAlpha>();
                        a->from = 0.2f;
                        a->to = 1.0f;
                        t = a;
                        break;
                    }
                    case 1: {
                        auto* p = n->AddComponent<eng::TweenPosition>();
                        p->from = n->LocalPosition();
                        p->to = n->LocalPosition() + eng::Vec3{0.0f, 300.0f, 0.0f};
                        t = p;
                        break;
                    }
                    default: {
                        auto* s = n->AddComponent<eng::TweenScale>();
                        // Only the start is set; the end stays at the component's default.
                        s->from = {0.6f, 0.6f, 1.0f};
                        t = s;
                        break;
                    }
                }
                t->style = eng::TweenStyle::PingPong;
                t->duration = 0.7f;
                t->PlayForward();
                ++tweens;
            }
        }
        // The first step happens here, outside the benchmark loops.
        world->Step(1.0f / 60.0f);
    }

    ~Screen40() {
        // The world goes first, while the sprite source and the measurer its widgets were built
        // with are still set.
        world.reset();
        eng::Sprite::SetSource(nullptr);
        eng::UIText::SetMeasurer(nullptr);
        eng::Screen::Reset();
    }
};

// One frame of the UI: the tweens advance, then the draw list is built and compared.
void BM_FrameWith10Tweens(benchmark::State& state) {
    Screen40 screen;
    eng::UIFrame frame;
    for (auto _ : state) {
        screen.world->Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(frame.Update(*screen.world));
    }
    state.counters["commands"] = static_cast<double>(frame.List().commands.size());
}
BENCHMARK(BM_FrameWith10Tweens)->Repetitions(5)->ReportAggregatesOnly(true);

// The draw list alone, for the same screen.
void BM_BuildDrawList(benchmark::State& state) {
    Screen40 screen;
    // The list is reused across iterations and the world is not stepped, so every build has the
    // same input.
    eng::DrawList list;
    for (auto _ : state) {
        eng::BuildDrawList(*screen.world, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Repetitions(5)->ReportAggregatesOnly(true);

// An idle frame: nothing moves, so the front end is told to skip the redraw.
void BM_IdleFrame(benchmark::State& state) {
    Screen40 screen;
    for (eng::Node* root : screen.world->Roots()) {
        for (auto* t : root->GetComponentsInChildren<eng::Tweener>())
            t->Stop();
    }
    eng::UIFrame frame;
    // The first update has no earlier list to compare with, so it is made before the loop and its
    // answer dropped.
    frame.Update(*screen.world);
    bool redraw = false;
    for (auto _ : state) {
        screen.world->Step(1.0f / 60.0f);
        // Update must stay on the left: the other way round, the first true would short-circuit
        // and stop further updates.
        redraw = frame.Update(*screen.world) || redraw;
    }
    if (redraw)
        state.SkipWithError("an idle frame asked for a redraw");
}
BENCHMARK(BM_IdleFrame)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
