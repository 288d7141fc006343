#include "engine/ui/LayoutRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSource.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITraversal.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

using Box = LayoutRules::Box;
using Drawn = LayoutRules::Drawn;

// Rounding of whole-pixel text and outlines: less than this is not a fault.
constexpr float kSlackPixels = 1.5f;
// The share of a sliced frame's border its drawn frame line takes: text inside it touches the
// line.
constexpr float kBorderLineShare = 0.3f;

Box OnScreen(const Mat4& toScreen, const UIRect& r) {
    const ScreenRect s = BoundingRect(WidgetDrawContext{toScreen, 1.0f, nullptr}.ToScreen(r));
    return {s.x, s.y, s.x + s.width, s.y + s.height};
}

Box Overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// How far `inner` sticks out of `outer` on its worst side, in pixels (0 or less: inside).
float Overshoot(const Box& inner, const Box& outer) {
    return std::max(
        {outer.x0 - inner.x0, outer.y0 - inner.y0, inner.x1 - outer.x1, inner.y1 - outer.y1});
}

bool Overlaps(const Box& a, const Box& b) {
    const Box o = Overlap(a, b);
    return o.Width() > kSlackPixels && o.Height() > kSlackPixels;
}

std::string Units(float pixels, float unitsPerPixel) {
    std::ostringstream out;
    out << std::lround(pixels * unitsPerPixel);
    return out.str();
}

bool IsNumberPart(char c) {
    return (c >= '0' && c <= '9') || c == '/';
}

// Lines of the layout as text, top to bottom.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::map<float, std::string> byRow;
    for (const TextRun& run : layout.runs)
        byRow[run.origin.y] += run.utf8;
    std::vector<std::string> lines;
    for (auto& [row, text] : byRow)
        lines.push_back(text);
    return lines;
}

bool BreaksANumber(const TextLayout& layout) {
    const std::vector<std::string> lines = Lines(layout);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& before = lines[i - 1];
        const std::string& after = lines[i];
        if (!before.empty() && !after.empty() && IsNumberPart(before.back()) &&
            IsNumberPart(after.front()) &&
            (before.back() == '/' || after.front() == '/' ||
             before.find('/') != std::string::npos || after.find('/') != std::string::npos))
            return true;
    }
    return false;
}

bool IsUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Length of the path prefix the two nodes share, to name the other one shortly.
std::size_t Common(const Node* a, const Node* b) {
    const std::string pa = a->Parent() ? a->Parent()->Path() + "/" : std::string();
    const std::string pb = b->Path();
    return pb.rfind(pa, 0) == 0 ? pa.size() : 0;
}

void Measure(Drawn& d) {
    d.box = OnScreen(d.toScreen, d.widget->LocalRect());
    d.text = d.label ? OnScreen(d.toScreen, d.label->PrintedRect()) : d.box;
}

}  // namespace

// Where the rules put what they find: faults for the check, keys for text fitting.
struct LayoutRules::Sink {
    std::vector<LayoutFault>* faults = nullptr;
    std::vector<std::string>* keys = nullptr;

    void Add(const Drawn& d, const std::string& key, std::string problem) {
        if (faults)
            faults->push_back(
                {d.node->Path(), d.label ? d.label->Text() : std::string(), std::move(problem)});
        if (keys)
            keys->push_back(key);
    }
};

LayoutRules::LayoutRules(UIRoot& root, const std::vector<UIEntry>& entries) {
    const ScreenRect design = root.DesignRectOnScreen();
    screen_ = {design.x, design.y, design.x + design.width, design.y + design.height};
    unitsPerPixel_ = root.PixelSizeAdjustment();
    for (const UIEntry& e : entries) {
        if (e.kind != UIEntry::Kind::Widget || !e.widget)
            continue;
        if (e.widget->FinalAlpha() * e.groupAlpha <= 0.0f)
            continue;
        Drawn d{e.node, e.widget, dynamic_cast<Label*>(e.widget), e.toScreen, {}, {}, false};
        if (d.label && (d.label->Text().empty() || d.label->CurrentLayout().runs.empty()))
            continue;
        Measure(d);
        // Scrolled out of its view; off the screen itself is a fault, found below.
        if (e.clipped && e.node->GetComponentInParent<ScrollView>() &&
            Overlap(d.box, {e.clip.x, e.clip.y, e.clip.x + e.clip.width, e.clip.y + e.clip.height})
                .Empty())
            continue;
        drawn_.push_back(d);
    }
    for (Drawn& d : drawn_)
        d.badge = d.label && HasBadge(d);
}

void LayoutRules::Refresh(std::size_t index) {
    Drawn& d = drawn_[index];
    Measure(d);
    d.badge = d.label && HasBadge(d);
}

void LayoutRules::CheckAll(std::vector<LayoutFault>& faults) const {
    Sink sink{&faults, nullptr};
    for (const Drawn& d : drawn_) {
        if (d.label)
            CheckText(d, false, sink);
        CheckScreen(d, sink);
    }
}

std::vector<std::string> LayoutRules::BrokenBy(std::size_t index) const {
    std::vector<std::string> keys;
    Sink sink{nullptr, &keys};
    const Drawn& d = drawn_[index];
    if (d.label)
        CheckText(d, true, sink);
    CheckScreen(d, sink);
    return keys;
}

void LayoutRules::CheckScreen(const Drawn& d, Sink& sink) const {
    if (d.node->GetComponentInParent<ScrollView>())
        return;
    // Wholly outside, it is parked out of sight (a tip waiting to slide in).
    if (!Overlaps(d.text, screen_))
        return;
    const float out = Overshoot(d.text, screen_);
    if (out > kSlackPixels)
        sink.Add(d, "screen", "runs " + Units(out, unitsPerPixel_) + " units off the screen");
}

void LayoutRules::CheckText(const Drawn& d, bool everyPair, Sink& sink) const {
    Label& label = *d.label;
    const TextLayout& layout = label.CurrentLayout();
    if (layout.truncated)
        sink.Add(d, "dropped", "lines dropped: the text does not fit its box");
    const bool wide = label.GetOverflow() != Label::Overflow::ResizeFreely &&
                      d.text.Width() > d.box.Width() + kSlackPixels;
    if (wide)
        sink.Add(d, "wide",
                 "text " + Units(d.text.Width() - d.box.Width(), unitsPerPixel_) +
                     " units wider than its box");
    if (BreaksANumber(layout))
        sink.Add(d, "number", "a number breaks over two lines");
    // A word the line breaking keeps whole (a number) makes the text wider instead.
    if (!wide && label.BreaksAWord())
        sink.Add(d, "word", "a word is wider than the box and breaks");
    // A number on a badge of its own is meant to sit over the art beside it.
    const bool badge = d.badge;
    if (const Drawn* holder = badge ? nullptr : CachedHolder(d)) {
        const float out = Overshoot(d.text, holder->box);
        if (out > kSlackPixels) {
            sink.Add(d, "outside " + holder->node->Path(),
                     "text runs " + Units(out, unitsPerPixel_) + " units outside " +
                         holder->node->Name());
        } else if (const float onBorder = Overshoot(d.text, Inner(*holder));
                   onBorder > kSlackPixels) {
            sink.Add(d, "border " + holder->node->Path(),
                     "text runs " + Units(onBorder, unitsPerPixel_) + " units onto the border of " +
                         holder->node->Name());
        }
    }
    if (badge)
        return;
    for (const Drawn& other : drawn_) {
        // Two texts over each other are one fault, named once.
        if (!everyPair && other.label && &other < &d)
            continue;
        if (Meets(d, other))
            sink.Add(d, "overlaps " + other.node->Path(),
                     "text overlaps " + other.node->Path().substr(Common(d.node, other.node)));
    }
    // A neighbour's text that runs onto this one is this one's fault too when it grows.
    if (!everyPair)
        return;
    for (const Drawn& other : drawn_)
        if (other.label && !other.badge && !Meets(d, other) && Meets(other, d))
            sink.Add(d, "overlaps " + other.node->Path(),
                     "text overlapped by " + other.node->Path());
}

// Whether the text of `d` runs onto `other`: a sibling's or what is under it, art or text.
bool LayoutRules::Meets(const Drawn& d, const Drawn& other) const {
    if (&other == &d || other.node == d.node || !other.node->Parent() ||
        IsUnder(d.node, other.node) || IsUnder(other.node, d.node))
        return false;
    const Node* sibling = other.node;
    while (sibling && sibling->Parent() != d.node->Parent())
        sibling = sibling->Parent();
    if (!sibling)
        return false;
    const Box& theirs = other.label ? other.text : other.box;
    // Text lying wholly on a sibling's picture sits on its background.
    if (!other.label && Overshoot(d.text, theirs) <= kSlackPixels)
        return false;
    return Overlaps(d.text, theirs);
}

const LayoutRules::Drawn* LayoutRules::CachedHolder(const Drawn& d) const {
    // The anchor and the pictures stay where they are while a label grows.
    const std::size_t index = static_cast<std::size_t>(&d - drawn_.data());
    if (holders_.size() != drawn_.size())
        holders_.assign(drawn_.size(), kUnknownHolder);
    if (holders_[index] == kUnknownHolder) {
        const Drawn* holder = Holder(d);
        holders_[index] = holder ? holder - drawn_.data() : kNoHolder;
    }
    return holders_[index] == kNoHolder ? nullptr
                                        : &drawn_[static_cast<std::size_t>(holders_[index])];
}

// A sliced frame's box less the part of its borders the frame line takes, where text would
// touch the line; other pictures have no border.
LayoutRules::Box LayoutRules::Inner(const Drawn& holder) {
    const auto* sprite = dynamic_cast<const Sprite*>(holder.widget);
    SpriteSource* source = Sprite::Source();
    const SpriteFrame* frame = sprite && source && sprite->GetType() == Sprite::Type::Sliced
                                   ? source->Find(sprite->SpriteName())
                                   : nullptr;
    if (!frame)
        return holder.box;
    const UIRect local = holder.widget->LocalRect();
    const float sx = holder.box.Width() / std::max(local.Width(), 1e-3f);
    const float sy = holder.box.Height() / std::max(local.Height(), 1e-3f);
    return {holder.box.x0 + frame->borderLeft * kBorderLineShare * sx,
            holder.box.y0 + frame->borderTop * kBorderLineShare * sy,
            holder.box.x1 - frame->borderRight * kBorderLineShare * sx,
            holder.box.y1 - frame->borderBottom * kBorderLineShare * sy};
}

bool LayoutRules::HasBadge(const Drawn& d) const {
    for (const Drawn& other : drawn_) {
        if (!other.label && other.node->Parent() == d.node &&
            Overshoot(d.text, other.box) <= kSlackPixels)
            return true;
    }
    return false;
}

// The box the text must stay in: going up from the label, the smallest picture on an ancestor
// or on a child of it beside the label's branch that holds the label's anchor (a button for its
// caption, a row's frame for its name).
const LayoutRules::Drawn* LayoutRules::Holder(const Drawn& d) const {
    const float ax = d.toScreen.m[0][3];
    const float ay = d.toScreen.m[1][3];
    const Node* branch = d.node;
    for (const Node* n = d.node->Parent(); n; branch = n, n = n->Parent()) {
        // Text in a scroll view may run past the view: it scrolls.
        if (n->GetComponent<ScrollView>())
            return nullptr;
        const Drawn* best = nullptr;
        for (const Drawn& other : drawn_) {
            if (other.label ||
                (other.node != n && (other.node->Parent() != n || other.node == branch)))
                continue;
            const Box& b = other.box;
            if (ax < b.x0 || ax > b.x1 || ay < b.y0 || ay > b.y1)
                continue;
            if (!best || b.Width() * b.Height() < best->box.Width() * best->box.Height())
                best = &other;
        }
        if (best)
            return best;
    }
    return nullptr;
}

}  // namespace eng
