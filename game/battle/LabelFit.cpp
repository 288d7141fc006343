#include "game/battle/LabelFit.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/media/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"

namespace game {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Fits(eng::Label& label, float size, float height) {
    label.SetFontSize(size);
    eng::TextStyle style;
    style.size = size;
    style.bold = label.Bold();
    // A word broken over two lines reads as two words.
    const std::string& text = label.Text();
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        if (i == start)
            break;
        word.assign(text, start, i - start);
        if (eng::UIText::Measurer().Measure(word, style).x > label.Width())
            return false;
    }
    const eng::TextLayout& layout = label.LayoutAt(1.0f);
    return !layout.truncated && layout.height <= height;
}

float SearchSize(eng::Label& label, float largest, float smallest, float height) {
    for (float size = largest; size > smallest; size -= 1.0f)
        if (Fits(label, size, height))
            return size;
    return smallest;
}

// Everything the search's answer depends on: the same few names are fitted on every deal.
struct FitKey {
    std::uint64_t generation;
    std::string text;
    bool bold;
    bool outline;
    bool markup;
    eng::Label::Overflow overflow;
    int maxLines;
    float outlineDistance;
    float width;
    float labelHeight;
    float largest;
    float smallest;
    float height;

    bool operator==(const FitKey&) const = default;
};

struct FitKeyHash {
    std::size_t operator()(const FitKey& key) const {
        std::size_t h = std::hash<std::string>{}(key.text);
        for (const float f : {key.width, key.labelHeight, key.largest, key.smallest, key.height})
            h = h * 31 + std::hash<float>{}(f);
        return h * 31 + static_cast<std::size_t>(key.generation);
    }
};

// Bounded: a language change or new measurer makes new keys and the old ones are never asked.
constexpr std::size_t kMaxRemembered = 4096;

std::unordered_map<FitKey, float, FitKeyHash>& Remembered() {
    static std::unordered_map<FitKey, float, FitKeyHash> sizes;
    return sizes;
}

}  // namespace

void FitLabel(eng::Label& label, float largest, float smallest, float height) {
    // With a text scale the layout depends on the label's own fit, and a moving scale on the
    // tween's moment: those labels are searched each time.
    if (eng::UIText::TextScale() > 1.0f || label.ScaleMoving() || largest <= smallest) {
        label.SetFontSize(SearchSize(label, largest, smallest, height));
        return;
    }
    FitKey key{eng::UIText::Generation(),
               label.Text(),
               label.Bold(),
               label.Outline(),
               label.Markup(),
               label.GetOverflow(),
               label.MaxLines(),
               label.OutlineDistance(),
               label.Width(),
               label.Height(),
               largest,
               smallest,
               height};
    auto& remembered = Remembered();
    if (const auto it = remembered.find(key); it != remembered.end()) {
        // The label ends as the search leaves it: at the size, laid out at one pixel a unit.
        label.SetFontSize(it->second);
        label.LayoutAt(1.0f);
        return;
    }
    const float size = SearchSize(label, largest, smallest, height);
    label.SetFontSize(size);
    if (remembered.size() >= kMaxRemembered)
        remembered.clear();
    remembered.emplace(std::move(key), size);
}

}  // namespace game
