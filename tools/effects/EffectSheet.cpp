// Renders every effect template of a built asset folder over a card, at a few moments of its
// play and once more after it was parked and shown again (the pooled replay), and tiles the
// frames into one contact sheet. Also writes one full-size strip per effect.
//
// Usage: tencards-effect-sheet ASSET_DIR OUT_DIR [NAME ...]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/resources/NodeTemplateAsset.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace fs = std::filesystem;

namespace {

// Fixed step of the simulated world, so a given moment is always reached after the same number of
// steps.
constexpr float kDt = 1.0f / 30.0f;
// One cell: a card in the middle with room for effects that reach past it.
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 300;
constexpr const char* kEffectFolder = "BuildResData/ResEffect/EffectPKG";

struct Moment {
    float seconds;
    bool replay;  // after one full showing, parked and shown again
};

// Each entry becomes one column of the sheet. The last repeats 0.12 s as a replay, to be compared
// with the second column; a difference points to state left over from the first showing.
const std::vector<Moment> kMoments = {{0.05f, false}, {0.12f, false}, {0.25f, false},
                                      {0.4f, false},  {0.7f, false},  {0.12f, true}};

// Falls back to white when the text does not parse as a colour.
eng::Color Hex(const char* text) {
    return eng::Color::FromHex(text).value_or(eng::Color::White());
}

eng::Node* AddPicture(eng::Node* parent, const char* name, float w, float h, eng::Color color) {
    eng::Node* node = parent->CreateChild(name);
    auto* picture = node->AddComponent<eng::UITexture>();
    picture->SetTexturePath("BuildResData/ResUI/UIPKG/white");
    picture->SetSize(w, h);
    picture->SetColor(color);
    return node;
}

void AddLabel(eng::Node* parent, const std::string& text, float y) {
    eng::Node* node = parent->CreateChild("caption");
    node->SetLocalPosition({0, y, 0});
    auto* label = node->AddComponent<eng::Label>();
    label->SetText(text);
    label->SetFontSize(20);
    label->SetColor({1, 1, 1, 1});
}

// Gives "0.12 s" for a first showing and "again 0.12 s" for a replay.
std::string Caption(const Moment& moment) {
    char when[32];
    std::snprintf(when, sizeof when, "%s%.2f s", moment.replay ? "again " : "", moment.seconds);
    return when;
}

// The longest tween of the effect: one whole showing of it.
float LongestTween(const eng::Node& node) {
    // Stays 0 when neither the node nor anything below it has a tween.
    float longest = 0.0f;
    for (int i = 0; i < node.ComponentCount(); ++i)
        if (const auto* tween = dynamic_cast<const eng::Tweener*>(node.ComponentAt(i)))
            longest = std::max(longest, tween->duration);
    for (int i = 0; i < node.ChildCount(); ++i)
        longest = std::max(longest, LongestTween(*node.Child(i)));
    return longest;
}

// Plays the effect from its start to `moment` in a fresh world and renders the cell.
eng::Image RenderMoment(const eng::NodeTemplateAsset& effect, const std::string& name,
                        const Moment& moment, bool first, eng::Renderer& renderer) {
    // A new world per cell keeps one moment's tweens from carrying over into the next.
    eng::World world;
    eng::Node* ui = world.CreateRoot("UIRoot");
    auto* root = ui->AddComponent<eng::UIRoot>();
    root->SetDesignSize(kCellWidth, kCellHeight);
    AddPicture(ui, "board", kCellWidth, kCellHeight, Hex("#1c1812"));
    eng::Node* card = AddPicture(ui, "card", 124, 180, Hex("#3a3226"));
    AddPicture(card, "Texture", 110, 130, Hex("#8a7a60"));
    AddLabel(ui, Caption(moment), -kCellHeight / 2.0f + 16);
    if (first)
        AddLabel(ui, name.substr(0, name.rfind("_effectpkg")), kCellHeight / 2.0f - 16);
    eng::Node* holder = card->CreateChild("effect");
    // Shows a copy, so the loaded template stays unplayed for the remaining moments.
    eng::Node* shown = holder->AddChild(effect.Copy());
    // Templates with a "text" label get a sample value, since there is no game here to fill it in.
    if (eng::Node* text = shown->Find("text"))
        if (auto* label = text->GetComponent<eng::Label>())
            label->SetText("+5");

    auto run = [&world](float seconds) {
        // The half step rounds the time to the nearest whole step and absorbs float error in t.
        // For 0.12 s it steps at t = 0, 0.033, 0.067 and 0.1, then stops: four steps, about 0.133
        // s.
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            world.Step(kDt);
    };
    if (moment.replay) {
        // Plays the longest tween to its end, so the effect is parked after a full showing and not
        // halfway through.
        run(LongestTween(*shown));
        shown->SetActive(false);
        run(0.2f);
        shown->SetActive(true);
        // Comes after SetActive(true) and before the run below, so the captured time counts from
        // the restart.
        eng::RestartStartTweens(*shown);
    }
    run(moment.seconds);
    eng::UIFrame frame;
    frame.Update(world);
    renderer.Begin(kCellWidth, kCellHeight);
    renderer.Draw(frame.List());
    renderer.End();
    return renderer.ReadPixels();
}

// Each target pixel is the average of a shrink by shrink block, with whole-number division and
// full opacity. With shrink 2, four source pixels make one and a 240 by 300 cell becomes 120 by
// 150; with shrink 1 it is a plain copy.
void Blit(const eng::Image& from, eng::Image& into, int x0, int y0, int shrink) {
    for (int y = 0; y < from.Height() / shrink; ++y) {
        for (int x = 0; x < from.Width() / shrink; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                for (int dx = 0; dx < shrink; ++dx) {
                    const eng::Rgba8 p = from.At(x * shrink + dx, y * shrink + dy);
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            }
            const int n = shrink * shrink;
            into.Set(x0 + x, y0 + y,
                     {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                      static_cast<std::uint8_t>(b / n), 255});
        }
    }
}

std::vector<std::string> EffectNames(const fs::path& assets) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(assets / kEffectFolder)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".node")
            names.push_back(file.substr(0, file.size() - 5));
    }
    // A directory is listed in no particular order; sorting keeps each effect in the same place on
    // the sheet from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Returns 2 for wrong usage, 1 when at least one effect could not be loaded and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSET_DIR OUT_DIR [NAME ...]\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path out = argv[2];
    std::vector<std::string> names(argv + 3, argv + argc);
    if (names.empty())
        names = EffectNames(assets);
    fs::create_directories(out);

    eng::RegisterUIComponents();
    eng::ResourceStore::Main().SetRoot(assets);
    eng::Fonts fonts;
    // The measurer is a local variable, so the shared pointer gets a deleter that does nothing.
    eng::UIText::SetMeasurer(std::shared_ptr<eng::TextMeasurer>(&fonts, [](auto*) {}));
    eng::Screen::SetSize(kCellWidth, kCellHeight);
    auto renderer = eng::CreateSoftwareRenderer(&fonts);

    constexpr int kShrink = 2;
    constexpr int kPerRow = 2;
    const int columns = static_cast<int>(kMoments.size());
    const int cellW = kCellWidth / kShrink;
    const int cellH = kCellHeight / kShrink;
    // Rounds up, so five effects at two per row take three rows.
    const int rows = (static_cast<int>(names.size()) + kPerRow - 1) / kPerRow;
    // With six moments a row is 2 times 720 pixels plus the 8 pixel gap, 1448 in all.
    eng::Image sheet(cellW * columns * kPerRow + 8 * (kPerRow - 1), cellH * rows,
                     {60, 60, 60, 255});
    int failures = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto effect = eng::AssetCast<eng::NodeTemplateAsset>(
            eng::ResourceStore::Main().Load(std::string(kEffectFolder) + "/" + names[i]));
        if (!effect) {
            std::fprintf(stderr, "%s: no effect template\n", names[i].c_str());
            ++failures;
            // The failed effect keeps its place on the sheet, which stays in the background colour
            // there.
            continue;
        }
        eng::Image strip(kCellWidth * columns, kCellHeight);
        // Effect 3, counted from 0, goes to the right half of the second row: left 728, top 150.
        const int left = static_cast<int>(i % kPerRow) * (cellW * columns + 8);
        const int top = static_cast<int>(i / kPerRow) * cellH;
        for (int c = 0; c < columns; ++c) {
            const eng::Image cell = RenderMoment(*effect, names[i], kMoments[c], c == 0, *renderer);
            Blit(cell, strip, c * kCellWidth, 0, 1);
            Blit(cell, sheet, left + c * cellW, top, kShrink);
        }
        eng::WritePng(strip, out / (names[i] + ".png"));
        // Cached templates must go before the node bookkeeping does at exit.
        effect.reset();
        eng::ResourceStore::Main().UnloadUnusedAssets();
    }
    eng::WritePng(sheet, out / "sheet.png");
    // Cleared while fonts still exists, because the shared pointer does not keep it alive.
    eng::UIText::SetMeasurer(nullptr);
    std::printf("%zu effects drawn into %s\n", names.size() - failures,
                (out / "sheet.png").string().c_str());
    return failures ? 1 : 0;
}
