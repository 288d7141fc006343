/*
 * Keeps a focus on one node and moves it by direction or index among the nodes that take input.
 * CollectAll gathers those nodes with their screen bounds, and CollectTargets drops the ones out
 * of reach and puts the rest in reading order. The public queries and moves work from such a fresh
 * collection, so no list survives between calls; only focused_ and visible_ do. Move falls back on
 * scrolling when nothing reachable lies further that way, and AppendRing draws what RingRect
 * finds.
 */
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITraversal.h"

namespace eng {
namespace {

// Lives only within one call: the node pointer is raw, so a Target must not be kept while nodes
// can be destroyed.
struct Target {
    Node* node = nullptr;
    ScreenRect bounds;
    Vec2 centre;
    // False when something covers its centre or a scroll view clips it away.
    bool visible = true;
};

// The axis-aligned box around the quad. Starting from a corner and widening keeps width and height
// at zero or more even for a rotated or mirrored quad.
ScreenRect BoundsOf(const Quad& quad) {
    float left = quad[0].x, right = quad[0].x, top = quad[0].y, bottom = quad[0].y;
    for (const ScreenPoint& p : quad) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// A node with only hover or drag handlers does not count. A Button component that is itself
// switched off is ignored, while an active one with IsEnabled off rules the node out.
bool TakesInput(Node* node) {
    const auto* listener = node->GetComponent<UIEventListener>();
    if (!listener || !listener->Enabled())
        return false;
    if (const auto* button = node->GetComponent<Button>();
        button && button->Enabled() && !button->IsEnabled())
        return false;
    return static_cast<bool>(listener->onClick) || static_cast<bool>(listener->onPress) ||
           static_cast<bool>(listener->onLongPress);
}

// Every node that takes input, whether it can be reached now or not.
std::vector<Target> CollectAll(const World& world) {
    // The whole list is kept because the hit test below needs the other entries too, to find what
    // covers a node.
    const std::vector<UIEntry> entries = CollectUI(world);
    std::vector<Target> found;
    for (const UIEntry& entry : entries) {
        if (!entry.hittable || entry.hitAlpha <= 0.0f || !entry.node || !TakesInput(entry.node))
            continue;
        const ScreenRect bounds = BoundsOf(entry.hitQuad);
        if (bounds.width < 1.0f || bounds.height < 1.0f)
            continue;
        // A node can own several entries; the first that qualifies gives its bounds and later ones
        // are dropped.
        if (std::any_of(found.begin(), found.end(),
                        [&](const Target& t) { return t.node == entry.node; }))
            continue;
        const Vec2 centre{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
        // Visible means the hit test at the centre returns this very node, so even a child that
        // catches the pointer there makes it false.
        found.push_back({entry.node, bounds, centre, HitTest(entries, centre) == entry.node});
    }
    return found;
}

// What can be reached now, in reading order.
std::vector<Target> CollectTargets(const World& world) {
    std::vector<Target> found = CollectAll(world);
    std::erase_if(found, [](const Target& t) { return !t.visible; });
    // Rows top to bottom: a node starts a new row when its centre lies below the middle of
    // the row's first node; within a row, left to right.
    std::stable_sort(found.begin(), found.end(),
                     [](const Target& a, const Target& b) { return a.centre.y < b.centre.y; });
    std::vector<Target> ordered;
    for (std::size_t start = 0; start < found.size();) {
        const Target& first = found[start];
        // With a first centre at y 100 and a height of 40 the row ends at 120: a centre at 119
        // joins it, one at 120 starts the next. This is worked out before the sort below, which
        // may put another target in the slot `first` refers to.
        const float rowEnd = first.centre.y + first.bounds.height * 0.5f;
        std::size_t end = start + 1;
        while (end < found.size() && found[end].centre.y < rowEnd)
            ++end;
        std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(start),
                         found.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Target& a, const Target& b) { return a.centre.x < b.centre.x; });
        ordered.insert(ordered.end(), found.begin() + static_cast<std::ptrdiff_t>(start),
                       found.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return ordered;
}

// Screen y grows downwards, so Up is negative.
Vec2 Unit(FocusNavigator::Direction direction) {
    switch (direction) {
        case FocusNavigator::Direction::Up:
            return {0.0f, -1.0f};
        case FocusNavigator::Direction::Down:
            return {0.0f, 1.0f};
        case FocusNavigator::Direction::Left:
            return {-1.0f, 0.0f};
        case FocusNavigator::Direction::Right:
            return {1.0f, 0.0f};
    }
    // A zero direction makes `along` zero for each target, so Nearest finds nothing.
    return {};
}

// The nearest target from `from` the way of `direction`; straight ahead wins over nearer
// targets far to the side.
Node* Nearest(const std::vector<Target>& targets, const Target& from,
              FocusNavigator::Direction direction) {
    const Vec2 way = Unit(direction);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& target : targets) {
        if (target.node == from.node)
            continue;
        const Vec2 offset{target.centre.x - from.centre.x, target.centre.y - from.centre.y};
        // The dot product is the distance along the direction; targets less than a pixel ahead, or
        // behind, are left out.
        const float along = offset.x * way.x + offset.y * way.y;
        if (along < 1.0f)
            continue;
        const float across = std::fabs(offset.x * way.y - offset.y * way.x);
        // Distance to the side counts double: a target 100 ahead scores 100, while one 50 ahead
        // and 30 aside scores 110 and loses. On a tie the earlier target stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = target.node;
        }
    }
    return best;
}

// The search begins at the parent, so a scroll view on the node itself is not found, and disabled
// views are passed over.
ScrollView* ScrollViewAround(Node* node) {
    for (Node* n = node ? node->Parent() : nullptr; n; n = n->Parent()) {
        if (auto* view = n->GetComponent<ScrollView>(); view && view->Enabled())
            return view;
    }
    return nullptr;
}

}  // namespace

std::vector<Node*> FocusNavigator::Candidates() const {
    std::vector<Node*> nodes;
    for (const Target& target : CollectTargets(world_))
        nodes.push_back(target.node);
    return nodes;
}

// focused_ is left alone when the node is out of reach, so the focus comes back once a dialog over
// it closes.
Node* FocusNavigator::Focused() const {
    Node* node = focused_.Get();
    if (!node)
        return nullptr;
    const auto nodes = Candidates();
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end() ? node : nullptr;
}

// Null clears the focus and hides it. The node is not checked against the candidates; until it is
// one, Focused returns null and no ring is drawn.
void FocusNavigator::Focus(Node* node) {
    focused_ = node;
    visible_ = node != nullptr;
}

bool FocusNavigator::FocusIndex(int n) {
    const auto nodes = Candidates();
    if (n < 1 || n > static_cast<int>(nodes.size()))
        return false;
    // `n` counts from 1, so with three nodes 3 picks index 2 and 4 is refused above.
    Focus(nodes[static_cast<std::size_t>(n - 1)]);
    return true;
}

bool FocusNavigator::Move(Direction direction) {
    const std::vector<Target> targets = CollectTargets(world_);
    if (targets.empty())
        return false;
    const auto current = std::find_if(targets.begin(), targets.end(),
                                      [this](const Target& t) { return t.node == focused_.Get(); });
    // Nothing focused, or a focus that can no longer be reached, starts again at the first node
    // whatever the direction.
    if (current == targets.end()) {
        Focus(targets.front().node);
        return true;
    }
    // A hidden focus shows where it is before it moves.
    if (!visible_) {
        visible_ = true;
        return true;
    }
    if (Node* next = Nearest(targets, *current, direction)) {
        focused_ = next;
        return true;
    }
    // At the edge of a scrolled list: the nearest item that way still out of sight is
    // scrolled to the middle of the view (as far as the list goes) and takes the focus.
    ScrollView* view = ScrollViewAround(current->node);
    // Still true: the focus stays where it is, and false is kept for having no target at all.
    if (!view)
        return true;
    std::vector<Target> hidden = CollectAll(world_);
    // Leaves only out-of-reach nodes below this view, so the search cannot jump to a covered node
    // elsewhere on the screen.
    std::erase_if(hidden, [view](const Target& t) {
        return t.visible || !t.node->IsDescendantOf(view->node());
    });
    Node* next = Nearest(hidden, *current, direction);
    if (!next)
        return true;
    const auto target = std::find_if(hidden.begin(), hidden.end(),
                                     [next](const Target& t) { return t.node == next; });
    // The centre is in screen pixels but the view scrolls in its own space. With a window from
    // -200 to 200 and the item at -260, the scroll is 0 - (-260) = 260, which brings the item to
    // the middle.
    const Mat4 toLocal = UIRoot::NodeToScreen(*view->node()).InverseAffine();
    const Vec3 at = toLocal.TransformPoint({target->centre.x, target->centre.y, 0.0f});
    const UIRect window = view->LocalRect();
    view->Scroll({(window.x0 + window.x1) * 0.5f - at.x, (window.y0 + window.y1) * 0.5f - at.y});
    focused_ = next;
    return true;
}

std::optional<ScreenRect> FocusNavigator::RingRect() const {
    if (!visible_ || !focused_.Get())
        return std::nullopt;
    // Looking among the reachable targets means a covered or clipped focus has no ring, though
    // visible_ stays true.
    for (const Target& target : CollectTargets(world_)) {
        if (target.node == focused_.Get())
            return target.bounds;
    }
    return std::nullopt;
}

void FocusNavigator::AppendRing(DrawList& out) const {
    const auto rect = RingRect();
    if (!rect)
        return;
    // A twenty-fourth of the shorter side, at least 3 pixels: a 240 by 120 node gets 5, a 200 by
    // 48 one gets 3.
    const float width = std::max(3.0f, std::round(std::min(rect->width, rect->height) / 24.0f));
    const float left = rect->x - width, top = rect->y - width;
    const float right = rect->x + rect->width + width, bottom = rect->y + rect->height + width;
    const auto bar = [&out](float x0, float y0, float x1, float y1) {
        DrawCommand cmd;
        cmd.type = DrawCommand::Type::Fill;
        cmd.color = Color{1.0f, 0.84f, 0.29f, 1.0f};
        cmd.quad = {ScreenPoint{x0, y0}, ScreenPoint{x1, y0}, ScreenPoint{x1, y1},
                    ScreenPoint{x0, y1}};
        out.commands.push_back(std::move(cmd));
    };
    bar(left, top, right, top + width);
    bar(left, bottom - width, right, bottom);
    // The side bars run between the top and bottom bars, so no corner is filled twice.
    bar(left, top + width, left + width, bottom - width);
    bar(right - width, top + width, right, bottom - width);
}

}  // namespace eng
