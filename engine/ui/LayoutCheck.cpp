#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSource.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITraversal.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

// Rounding of whole-pixel text and outlines: less than this is not a fault.
constexpr float kSlackPixels = 1.5f;
// The share of a sliced frame's border its drawn frame line takes: text inside it touches the
// line.
constexpr float kBorderLineShare = 0.3f;

struct Box {
    float x0, y0, x1, y1;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Empty() const { return x1 - x0 <= 0.0f || y1 - y0 <= 0.0f; }
};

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

struct Drawn {
    Node* node;
    Widget* widget;
    Label* label;
    // The widget's rectangle, and for a label the rectangle of its printed text.
    Box box;
    Box text;
};

bool IsUnder(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

class Checker {
  public:
    explicit Checker(std::vector<LayoutFault>& faults) : faults_(faults) {}

    void Check(UIRoot& root) {
        std::vector<UIEntry> entries;
        CollectUI(root, entries);
        const ScreenRect design = root.DesignRectOnScreen();
        screen_ = {design.x, design.y, design.x + design.width, design.y + design.height};
        unitsPerPixel_ = root.PixelSizeAdjustment();
        std::vector<Drawn> drawn;
        for (const UIEntry& e : entries) {
            if (e.kind != UIEntry::Kind::Widget || !e.widget)
                continue;
            if (e.widget->FinalAlpha() * e.groupAlpha <= 0.0f)
                continue;
            Drawn d{e.node, e.widget, dynamic_cast<Label*>(e.widget), {}, {}};
            d.box = OnScreen(e.toScreen, e.widget->LocalRect());
            if (d.label) {
                if (d.label->Text().empty() || d.label->CurrentLayout().runs.empty())
                    continue;
                d.text = OnScreen(e.toScreen, d.label->PrintedRect());
            } else {
                d.text = d.box;
            }
            // Scrolled out of its view; off the screen itself is a fault, found below.
            if (e.clipped && e.node->GetComponentInParent<ScrollView>() &&
                Overlap(d.box,
                        {e.clip.x, e.clip.y, e.clip.x + e.clip.width, e.clip.y + e.clip.height})
                    .Empty())
                continue;
            drawn.push_back(d);
        }
        for (const Drawn& d : drawn) {
            if (d.label)
                CheckText(d, drawn);
            if (d.node->GetComponentInParent<ScrollView>())
                continue;
            // Wholly outside, it is parked out of sight (a tip waiting to slide in).
            if (!Overlaps(d.text, screen_))
                continue;
            const float out = Overshoot(d.text, screen_);
            if (out > kSlackPixels)
                Add(d, "runs " + Units(out, unitsPerPixel_) + " units off the screen");
        }
    }

  private:
    void Add(const Drawn& d, std::string problem) {
        faults_.push_back(
            {d.node->Path(), d.label ? d.label->Text() : std::string(), std::move(problem)});
    }

    void CheckText(const Drawn& d, const std::vector<Drawn>& drawn) {
        Label& label = *d.label;
        const TextLayout& layout = label.CurrentLayout();
        if (layout.truncated)
            Add(d, "lines dropped: the text does not fit its box");
        if (label.GetOverflow() != Label::Overflow::ResizeFreely &&
            d.text.Width() > d.box.Width() + kSlackPixels)
            Add(d, "text " + Units(d.text.Width() - d.box.Width(), unitsPerPixel_) +
                       " units wider than its box");
        if (BreaksANumber(layout))
            Add(d, "a number breaks over two lines");
        // A number on a badge of its own is meant to sit over the art beside it.
        const bool badge = HasBadge(d, drawn);
        if (const Drawn* holder = badge ? nullptr : Holder(d, drawn)) {
            const float out = Overshoot(d.text, holder->box);
            if (out > kSlackPixels) {
                Add(d, "text runs " + Units(out, unitsPerPixel_) + " units outside " +
                           holder->node->Name());
            } else if (const float onBorder = Overshoot(d.text, Inner(*holder));
                       onBorder > kSlackPixels) {
                Add(d, "text runs " + Units(onBorder, unitsPerPixel_) +
                           " units onto the border of " + holder->node->Name());
            }
        }
        if (badge)
            return;
        for (const Drawn& other : drawn) {
            if (&other == &d || other.node == d.node || !other.node->Parent() ||
                IsUnder(d.node, other.node) || IsUnder(other.node, d.node))
                continue;
            // Siblings and what is under them: a neighbour's art or text.
            const Node* sibling = other.node;
            while (sibling && sibling->Parent() != d.node->Parent())
                sibling = sibling->Parent();
            if (!sibling)
                continue;
            // Two texts over each other are one fault, named once.
            if (other.label && &other < &d)
                continue;
            const Box& theirs = other.label ? other.text : other.box;
            // Text lying wholly on a sibling's picture sits on its background.
            if (!other.label && Overshoot(d.text, theirs) <= kSlackPixels)
                continue;
            if (Overlaps(d.text, theirs))
                Add(d, "text overlaps " + other.node->Path().substr(Common(d.node, other.node)));
        }
    }

    // A sliced frame's box less the part of its borders the frame line takes, where text would
    // touch the line; other pictures have no border.
    static Box Inner(const Drawn& holder) {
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

    static bool HasBadge(const Drawn& d, const std::vector<Drawn>& drawn) {
        for (const Drawn& other : drawn) {
            if (!other.label && other.node->Parent() == d.node &&
                Overshoot(d.text, other.box) <= kSlackPixels)
                return true;
        }
        return false;
    }

    // The box the text must stay in: going up from the label, the smallest picture on an
    // ancestor or on a child of it beside the label's branch that holds the label's anchor (a
    // button for its caption, a row's frame for its name).
    static const Drawn* Holder(const Drawn& d, const std::vector<Drawn>& drawn) {
        const Mat4 m = UIRoot::NodeToScreen(*d.node);
        const float ax = m.m[0][3];
        const float ay = m.m[1][3];
        const Node* branch = d.node;
        for (const Node* n = d.node->Parent(); n; branch = n, n = n->Parent()) {
            // Text in a scroll view may run past the view: it scrolls.
            if (n->GetComponent<ScrollView>())
                return nullptr;
            const Drawn* best = nullptr;
            for (const Drawn& other : drawn) {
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

    // Length of the path prefix the two nodes share, to name the other one shortly.
    static std::size_t Common(const Node* a, const Node* b) {
        const std::string pa = a->Parent() ? a->Parent()->Path() + "/" : std::string();
        const std::string pb = b->Path();
        return pb.rfind(pa, 0) == 0 ? pa.size() : 0;
    }

    std::vector<LayoutFault>& faults_;
    Box screen_{};
    float unitsPerPixel_ = 1.0f;
};

}  // namespace

std::vector<LayoutFault> CheckLayout(const World& world) {
    std::vector<LayoutFault> faults;
    Checker checker(faults);
    for (UIRoot* root : UIRoot::FindAll(world))
        checker.Check(*root);
    return faults;
}

}  // namespace eng
