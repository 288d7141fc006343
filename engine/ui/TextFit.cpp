#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/Label.h"
#include "engine/ui/LayoutRules.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UITraversal.h"

namespace eng {
namespace {

// Between the whole scale and none: half a font size step at 150%.
constexpr float kGrowthStep = 0.05f;

std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool NoNewFault(const std::vector<std::string>& now, const std::vector<std::string>& designed) {
    return std::includes(designed.begin(), designed.end(), now.begin(), now.end());
}

// A label faded out or without text is fitted once it shows.
bool WaitsForFit(const UIEntry& e) {
    auto* label = e.kind == UIEntry::Kind::Widget ? dynamic_cast<Label*>(e.widget) : nullptr;
    return label && label->NeedsFit() && !label->Text().empty() &&
           label->FinalAlpha() * e.groupAlpha > 0.0f;
}

// What is shown, where and how large: a picture that appears, moves or grows may take a grown
// label's room.
std::uint64_t ShownSignature(std::vector<UIEntry>::const_iterator begin,
                             std::vector<UIEntry>::const_iterator end) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    for (auto e = begin; e != end; ++e) {
        if (e->kind != UIEntry::Kind::Widget || !e->widget)
            continue;
        mix(reinterpret_cast<std::uintptr_t>(e->widget));
        mix(e->widget->FinalAlpha() * e->groupAlpha > 0.0f);
        const UIRect r = e->widget->LocalRect();
        const Mat4& m = e->toScreen;
        for (float f : {r.x0, r.y0, r.x1, r.y1, m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1],
                        m.m[0][3], m.m[1][3]})
            mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(f * 4.0f)));
    }
    return hash;
}

// The last signature of each UI root.
std::unordered_map<std::uint64_t, std::uint64_t>& Signatures() {
    static std::unordered_map<std::uint64_t, std::uint64_t> signatures;
    return signatures;
}

}  // namespace

void FitGrownText(UIRoot& root, const std::vector<UIEntry>& entries, std::size_t first) {
    const float scale = UIText::TextScale();
    if (scale <= 1.0f || first >= entries.size())
        return;
    const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(first);
    const std::uint64_t signature = ShownSignature(begin, entries.end());
    std::uint64_t& last = Signatures()[reinterpret_cast<std::uintptr_t>(&root)];
    const bool reshown = signature != last;
    last = signature;
    if (!reshown && std::none_of(begin, entries.end(), WaitsForFit))
        return;
    LayoutRules rules(root, std::vector<UIEntry>(begin, entries.end()));
    const std::vector<LayoutRules::Drawn>& drawn = rules.Widgets();
    auto grow = [&](std::size_t i, float growth) {
        drawn[i].label->SetFittedGrowth(growth);
        drawn[i].label->Prepare(drawn[i].toScreen);
        rules.Refresh(i);
    };
    // Labels waiting for a fit, and grown labels whose neighbours changed, try the whole scale.
    std::vector<std::size_t> broken;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        Label* label = drawn[i].label;
        if (!label)
            continue;
        if (label->NeedsFit() ||
            (reshown && label->Growth() > 1.0f && !rules.BrokenBy(i).empty())) {
            grow(i, scale);
            broken.push_back(i);
        }
    }
    std::erase_if(broken, [&](std::size_t i) { return rules.BrokenBy(i).empty(); });
    if (broken.empty())
        return;
    // What each breaks at the designed size, with every label at its designed size.
    std::vector<std::pair<std::size_t, float>> grown;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].label && drawn[i].label->Growth() > 1.0f) {
            grown.emplace_back(i, drawn[i].label->Growth());
            grow(i, 1.0f);
        }
    }
    std::vector<std::vector<std::string>> designed;
    for (std::size_t i : broken)
        designed.push_back(Sorted(rules.BrokenBy(i)));
    for (auto [i, growth] : grown)
        if (std::find(broken.begin(), broken.end(), i) == broken.end())
            grow(i, growth);
    // Each then shrinks from the whole scale until it breaks nothing new.
    for (std::size_t k = 0; k < broken.size(); ++k) {
        const std::size_t i = broken[k];
        float growth = scale;
        for (grow(i, growth); growth > 1.0f && !NoNewFault(Sorted(rules.BrokenBy(i)), designed[k]);
             grow(i, growth))
            growth = std::max(1.0f, growth - kGrowthStep);
    }
}

}  // namespace eng
