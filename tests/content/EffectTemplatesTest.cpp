// The shipped effect templates: each one the game names exists, parses, finds its textures,
// leaves its root to the battle's placement, and plays again when its pooled copy is reused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/World.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/Widget.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 30.0f;
const std::string kSuffix = "_effectpkg";

fs::path SourceRoot() {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    return root ? fs::path(root) : fs::path(".");
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Effect name (with the suffix) -> template file.
std::map<std::string, fs::path> ShippedTemplates() {
    std::map<std::string, fs::path> out;
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "content" / "effects")) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".node")
            out[file.substr(0, file.size() - 5)] = entry.path();
    }
    return out;
}

std::unique_ptr<eng::Node> Parse(const fs::path& file) {
    eng::RegisterUIComponents();
    return eng::ParseNodeTemplate(ReadText(file), file.filename().string());
}

// Where a store path's picture comes from in the source tree: assets/ is copied as it is,
// the panel folder's pictures come from content/ui.
fs::path SourcePicture(const std::string& storePath) {
    const std::string panels = "BuildResData/ResUI/UIPKG/";
    if (storePath.rfind(panels, 0) == 0)
        return SourceRoot() / "content" / "ui" / (storePath.substr(panels.size()) + ".png");
    return SourceRoot() / "assets" / (storePath + ".png");
}

void Collect(eng::Node& node, std::vector<eng::Node*>& out) {
    out.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
        Collect(*node.Child(i), out);
}

std::vector<eng::Node*> Nodes(eng::Node& root) {
    std::vector<eng::Node*> out;
    Collect(root, out);
    return out;
}

float LongestTween(eng::Node& root) {
    float longest = 0.0f;
    for (eng::Node* node : Nodes(root))
        for (auto* tween : node->GetComponents<eng::Tweener>())
            longest = std::max(longest, tween->duration);
    return longest;
}

float MostVisibleAlpha(eng::Node& root) {
    float most = 0.0f;
    for (eng::Node* node : Nodes(root))
        for (auto* widget : node->GetComponents<eng::Widget>())
            if (node->ActiveInHierarchy() && widget->Enabled())
                most = std::max(most, widget->FinalAlpha());
    return most;
}

void Play(eng::World& world, float seconds) {
    for (float t = 0.0f; t + kDt / 2 < seconds; t += kDt)
        world.Step(kDt);
}

// The brightest any widget of `effect` gets over `seconds` of play.
float PeakAlphaOver(eng::World& world, eng::Node& effect, float seconds) {
    float peak = 0.0f;
    for (float t = 0.0f; t + kDt / 2 < seconds; t += kDt) {
        world.Step(kDt);
        peak = std::max(peak, MostVisibleAlpha(effect));
    }
    return peak;
}

// The game plays effects by cue; the cue list names the resources.
TEST(EffectTemplates, EveryEffectTheGameNamesIsShipped) {
    const auto shipped = ShippedTemplates();
    const std::regex cueLine("^effect +[a-z0-9_]+ *= *([A-Za-z0-9_]+" + kSuffix + ")");
    std::set<std::string> missing;
    int named = 0;
    const std::string cues = ReadText(SourceRoot() / "content" / "cues.txt");
    std::istringstream lines(cues);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, cueLine))
            continue;
        ++named;
        if (!shipped.contains(match[1]))
            missing.insert(std::string(match[1]) + " (content/cues.txt)");
    }
    EXPECT_GT(named, 30) << "the scan found too few effect cues to be reading the cue list";
    for (const auto& name : missing)
        ADD_FAILURE() << "no template for " << name;

    // An effect named in the code rather than by its cue escapes the list and its checks.
    const std::regex quoted("\"([A-Za-z0-9_]+" + kSuffix + ")\"");
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / "game")) {
        const auto ext = entry.path().extension();
        if ((ext != ".cpp" && ext != ".h") || entry.path().filename() == "ResourcePaths.cpp")
            continue;
        const std::string text = ReadText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            ADD_FAILURE() << entry.path().filename().string() << " names the effect " << (*it)[1]
                          << " instead of its cue";
    }
}

TEST(EffectTemplates, EachParsesAndFindsItsTextures) {
    for (const auto& [name, file] : ShippedTemplates()) {
        SCOPED_TRACE(name);
        std::unique_ptr<eng::Node> root;
        ASSERT_NO_THROW(root = Parse(file));
        int widgets = 0;
        for (eng::Node* node : Nodes(*root)) {
            widgets += static_cast<int>(node->GetComponents<eng::Widget>().size());
            for (auto* texture : node->GetComponents<eng::UITexture>()) {
                const fs::path picture = SourcePicture(texture->TextureName());
                EXPECT_TRUE(fs::is_regular_file(picture))
                    << node->Path() << " names \"" << texture->TextureName() << "\", but "
                    << picture.lexically_relative(SourceRoot()).string() << " is missing";
            }
        }
        EXPECT_GT(widgets, 0) << "draws nothing";
    }
}

// The battle sets the root's position, turn and scale when it places an effect, and moves
// flying effects by the root: a tween there would pull the effect away from its place.
TEST(EffectTemplates, RootIsLeftToThePlacement) {
    for (const auto& [name, file] : ShippedTemplates()) {
        const auto root = Parse(file);
        EXPECT_TRUE(root->GetComponents<eng::Tweener>().empty()) << name << " tweens its root";
    }
}

// A tween that never starts leaves its layer frozen at its template values.
TEST(EffectTemplates, EveryTweenPlaysOnStart) {
    for (const auto& [name, file] : ShippedTemplates()) {
        const auto root = Parse(file);
        for (eng::Node* node : Nodes(*root))
            for (auto* tween : node->GetComponents<eng::Tweener>())
                EXPECT_TRUE(tween->playOnStart) << name << ": " << node->Path();
    }
}

// The battle parks a shown effect when its time is up and shows the same copy next time:
// the second showing must be seen as well as the first.
TEST(EffectTemplates, AReusedEffectPlaysAgain) {
    for (const auto& [name, file] : ShippedTemplates()) {
        SCOPED_TRACE(name);
        eng::World world;
        eng::Node* holder = world.CreateRoot("EffectObject");
        eng::Node* effect = holder->AddChild(Parse(file));
        const float shown = std::max(LongestTween(*effect), 0.5f);
        const float first = PeakAlphaOver(world, *effect, shown);
        ASSERT_GT(first, 0.3f) << "hardly visible the first time";
        effect->SetActive(false);
        Play(world, 0.5f);
        effect->SetActive(true);
        EXPECT_GT(PeakAlphaOver(world, *effect, std::min(shown, 1.0f)), 0.8f * first);
    }
}

// Effects the battle shows for a fixed time end invisible, so parking them when the time is up
// cuts nothing off. The lasting ones (shown until cleared) and the flights (hidden on arrival)
// stay visible by design.
TEST(EffectTemplates, TimedEffectsFadeOutBeforeTheirTimeIsUp) {
    const std::set<std::string> visibleToTheEnd = {
        "zhongdu_chixu_effectpkg",     "huoyan_chixu_effectpkg",  "chuansongmen_effectpkg",
        "yaoping_zhuanquan_effectpkg", "jinbi_feixing_effectpkg", "hongbaoshi_feixing_effectpkg",
    };
    for (const auto& [name, file] : ShippedTemplates()) {
        if (visibleToTheEnd.contains(name))
            continue;
        SCOPED_TRACE(name);
        eng::World world;
        eng::Node* effect = world.CreateRoot("EffectObject")->AddChild(Parse(file));
        const float period = LongestTween(*effect);
        ASSERT_GT(period, 0.0f) << "nothing moves";
        Play(world, period * 0.92f);
        EXPECT_LT(MostVisibleAlpha(*effect), 0.05f);
    }
}

}  // namespace
