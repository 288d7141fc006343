/*
 * Flattens the node tree under a UI root into a back-to-front entry list and finds the node under
 * a screen point in that list. Collector::Visit walks the tree, applies pending layout and control
 * state, and files entries into nested groups. Collector::Flatten then sorts each group by depth
 * and writes it out, wrapping clipping groups in push and pop entries, before FitGrownText gets
 * the result. HitTest only reads the matrices, alphas and clips stored in the entries, so a list
 * must be collected again once the tree has changed.
 */
#include "engine/ui/UITraversal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace {

// Faded below this, a hit area no longer catches the pointer.
constexpr float kMinHitAlpha = 0.001f;

struct Group;

// One thing to order within a group: an entry or a nested group, by depth, then tree order.
struct Item {
    int depth = 0;
    UIEntry entry;
    // Null marks a plain entry; when set, entry is unused and Flatten descends into the group
    // instead.
    std::unique_ptr<Group> group;
};

// Depths compare only within one group. A widget of depth 100 inside a panel of depth 0 still goes
// under a depth 1 widget beside that panel.
struct Group {
    std::vector<Item> items;
    bool clips = false;
    ScreenRect clipRect;
};

// The clip in force at a node, in screen pixels. Visit takes it by value, so a clip added for one
// subtree doesn't reach its siblings; rect counts only while clipped is set.
struct ClipState {
    bool clipped = false;
    ScreenRect rect;
};

Quad QuadOf(const Mat4& m, const UIRect& r) {
    WidgetDrawContext context;
    context.toScreen = m;
    return context.ToScreen(r);
}

// Centre (10, 0) with size (40, 20) gives x from -10 to 30 and y from -10 to 10.
UIRect ColliderRect(const Collider& collider) {
    const Vec2 c = collider.Center();
    const Vec2 half = collider.Size() * 0.5f;
    return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// Node::LocalMatrix without the trigonometry for the common unrotated node.
Mat4 LocalMatrixOf(const Node& node) {
    const Vec3 r = node.LocalEulerAngles();
    if (r.x != 0.0f || r.y != 0.0f || r.z != 0.0f)
        return node.LocalMatrix();
    const Vec3 p = node.LocalPosition();
    const Vec3 s = node.LocalScale();
    // Only the scale diagonal and the translation column are written, so this path needs a default
    // Mat4 to be the identity.
    Mat4 m;
    m.m[0][0] = s.x;
    m.m[1][1] = s.y;
    m.m[2][2] = s.z;
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    return m;
}

// The UI components of one node, found with one cast each.
struct Parts {
    Panel* panel = nullptr;
    ScrollView* view = nullptr;
    Collider* collider = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Grid* grid = nullptr;
    bool listener = false;
    bool enabledButton = false;
    // A scale tween plays on the node.
    bool scaling = false;
};

// The first enabled component of a kind wins, and disabled ones before it don't block it. The cast
// is unchecked, so the caller must have matched T to UIKind first.
template <typename T>
void TakeFirstEnabled(T*& slot, UIComponent* c) {
    if (!slot && c->Enabled())
        slot = static_cast<T*>(c);
}

class Collector {
  public:
    // Alpha, clip and scaling gather state from the nodes above and are passed by value. The group
    // is shared: nodes without a panel or scroll view add to their parent's group, so their depths
    // compete across nodes.
    void Visit(Node& node, const Mat4& m, float alpha, Group& group, ClipState clip, bool scaling) {
        const Parts parts = Classify(node);
        scaling = scaling || parts.scaling;
        // Pending grid, slider and button state is applied before anything below reads matrices,
        // sizes or alphas; a grid must run before the child loop takes its children's local
        // matrices.
        if (parts.grid && parts.grid->RepositionPending())
            parts.grid->Reposition();
        if (parts.slider && parts.slider->ApplyPending())
            parts.slider->Apply();
        if (parts.button)
            parts.button->SyncVisual();

        Panel* panel = parts.panel;
        ScrollView* view = parts.view;
        Collider* collider = parts.collider;
        const bool hitTarget = collider || parts.enabledButton || parts.listener;
        Group* target = &group;
        // Keeps a node to one hittable entry. The order of choice is the scroll view's area, then
        // a collider of non-zero size, then the first enabled widget in component order.
        bool hitPlaced = false;

        if (panel || view) {
            auto inner = std::make_unique<Group>();
            Group* innerPtr = inner.get();
            // With both on one node, the panel gives the depth and the alpha, while the view's
            // rectangle replaces the panel's clip.
            const int depth = panel ? panel->Depth() : view->Depth();
            if (panel)
                alpha *= panel->Alpha();
            UIRect clipRect;
            bool clips = false;
            if (view) {
                view->Prepare(m);
                clipRect = view->LocalRect();
                clips = true;
            } else if (panel->Clip()) {
                const Vec2 c = panel->ClipCenter();
                const Vec2 half = panel->ClipSize() * 0.5f;
                clipRect = {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
                clips = true;
            }
            if (clips) {
                innerPtr->clips = true;
                // Clips are upright screen rectangles, so a rotated panel clips to the bounding
                // box of its area. The group keeps its own rectangle, while clip.rect narrows to
                // the overlap: with x 0 to 100 outside and 50 to 150 inside, entries get 50 to 100
                // and the push still carries 50 to 150.
                innerPtr->clipRect = BoundingRect(QuadOf(m, clipRect));
                clip.rect =
                    clip.clipped ? Intersect(clip.rect, innerPtr->clipRect) : innerPtr->clipRect;
                clip.clipped = true;
            }
            // The group lives on the heap, so innerPtr stays valid after this move and when the
            // item vector grows.
            group.items.push_back({depth, {}, std::move(inner)});
            target = innerPtr;
            if (view) {
                // The view's own area lies under everything it shows.
                const UIRect area = collider && collider->Size() != Vec2{} ? ColliderRect(*collider)
                                                                           : view->LocalRect();
                // INT_MIN sorts first, and being added first also settles a tie with a widget of
                // that depth.
                target->items.push_back({INT_MIN, HitEntry(node, m, alpha, area, clip), nullptr});
                hitPlaced = true;
            }
        }

        if (hitTarget && !hitPlaced && collider && collider->Size() != Vec2{}) {
            target->items.push_back({collider->Depth(),
                                     HitEntry(node, m, alpha, ColliderRect(*collider), clip),
                                     nullptr});
            hitPlaced = true;
        }

        for (Widget* widget : widgets_) {
            widget->SetScaleMoving(scaling);
            // Prepare may change the widget's size, so it has to run before LocalRect is read for
            // the hit quad.
            widget->Prepare(m);
            UIEntry entry;
            entry.kind = UIEntry::Kind::Widget;
            entry.node = &node;
            entry.widget = widget;
            entry.toScreen = m;
            entry.groupAlpha = alpha;
            entry.clipped = clip.clipped;
            entry.clip = clip.rect;
            if (hitTarget && !hitPlaced) {
                entry.hittable = true;
                entry.hitQuad = QuadOf(m, widget->LocalRect());
                // The widget's own alpha counts for hits but stays out of groupAlpha, since
                // DrawColor multiplies it in later. Panel 0.5 and widget 0.5 give hitAlpha 0.25
                // and groupAlpha 0.5.
                entry.hitAlpha = alpha * widget->Alpha();
                hitPlaced = true;
            }
            target->items.push_back({widget->Depth(), std::move(entry), nullptr});
        }

        for (int i = 0; i < node.ChildCount(); ++i) {
            Node* child = node.Child(i);
            // Skips the whole subtree, so pending layouts and slider values in it stay pending.
            if (!child->ActiveSelf())
                continue;
            // The recursion refills widgets_, so this node's widgets must be finished with by now.
            Visit(*child, m * LocalMatrixOf(*child), alpha, *target, clip, scaling);
        }
    }

    static void Flatten(Group& group, std::vector<UIEntry>& out) {
        // The sort must be stable: at equal depth a parent stays under its children and an earlier
        // sibling under a later one.
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const Item& a, const Item& b) { return a.depth < b.depth; });
        for (Item& item : group.items) {
            if (!item.group) {
                // Entries are moved out, so a group can be flattened only once.
                out.push_back(std::move(item.entry));
                continue;
            }
            Group& inner = *item.group;
            if (inner.clips) {
                UIEntry push;
                push.kind = UIEntry::Kind::PushClip;
                push.clipped = true;
                push.clip = inner.clipRect;
                out.push_back(push);
            }
            Flatten(inner, out);
            if (inner.clips) {
                UIEntry pop;
                pop.kind = UIEntry::Kind::PopClip;
                out.push_back(pop);
            }
        }
    }

  private:
    // Fills widgets_ with the node's enabled widgets (scroll views aside).
    Parts Classify(const Node& node) {
        Parts parts;
        widgets_.clear();
        for (int i = 0; i < node.ComponentCount(); ++i) {
            auto* c = dynamic_cast<UIComponent*>(node.ComponentAt(i));
            if (!c)
                continue;
            switch (c->UIKind()) {
                case UIComponent::Kind::Widget:
                    if (c->Enabled())
                        widgets_.push_back(static_cast<Widget*>(c));
                    break;
                case UIComponent::Kind::ScrollView:
                    TakeFirstEnabled(parts.view, c);
                    break;
                case UIComponent::Kind::Panel:
                    TakeFirstEnabled(parts.panel, c);
                    break;
                case UIComponent::Kind::Collider:
                    TakeFirstEnabled(parts.collider, c);
                    break;
                case UIComponent::Kind::Slider:
                    TakeFirstEnabled(parts.slider, c);
                    break;
                case UIComponent::Kind::Grid:
                    TakeFirstEnabled(parts.grid, c);
                    break;
                case UIComponent::Kind::Button:
                    // A disabled button is kept too, so that SyncVisual still runs for it;
                    // enabledButton alone decides whether the button makes the node a hit target.
                    if (!parts.button)
                        parts.button = static_cast<Button*>(c);
                    parts.enabledButton = parts.enabledButton || c->Enabled();
                    break;
                case UIComponent::Kind::EventListener:
                    parts.listener = parts.listener || c->Enabled();
                    break;
                case UIComponent::Kind::Tween:
                    // One playing scale tween is enough, so the cast is skipped once one is found.
                    if (c->Enabled() && !parts.scaling) {
                        const auto* scale = dynamic_cast<const TweenScale*>(c);
                        parts.scaling = scale && scale->IsPlaying();
                    }
                    break;
                case UIComponent::Kind::Root:
                    break;
            }
        }
        return parts;
    }

    static UIEntry HitEntry(Node& node, const Mat4& m, float alpha, const UIRect& area,
                            const ClipState& clip) {
        UIEntry entry;
        entry.kind = UIEntry::Kind::HitArea;
        entry.node = &node;
        entry.toScreen = m;
        entry.groupAlpha = alpha;
        entry.hittable = true;
        entry.hitQuad = QuadOf(m, area);
        entry.hitAlpha = alpha;
        entry.clipped = clip.clipped;
        entry.clip = clip.rect;
        return entry;
    }

    // The widgets of the node being visited; refilled per node, used before its children.
    std::vector<Widget*> widgets_;
};

// Twice the signed area of triangle a, b, p: its sign tells the side of line a-b that p is on, and
// zero means on the line. For (0, 0), (10, 0), (0, 5) it is 50.
float Cross(ScreenPoint a, ScreenPoint b, ScreenPoint p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void CollectUI(UIRoot& root, std::vector<UIEntry>& out) {
    Node* node = root.node();
    if (!node || !node->ActiveInHierarchy())
        return;
    // The list may already hold other roots' entries; this index marks where the entries of this
    // root begin.
    const std::size_t first = out.size();
    Group top;
    ClipState clip;
    if (root.ClipToDesign()) {
        // Seeding the state as well as pushing the clip makes hit tests respect the design area,
        // since HitTest reads each entry's clip and ignores pushes and pops.
        clip.clipped = true;
        clip.rect = root.DesignRectOnScreen();
        UIEntry push;
        push.kind = UIEntry::Kind::PushClip;
        push.clipped = true;
        push.clip = clip.rect;
        out.push_back(push);
    }
    Collector collector;
    collector.Visit(*node, root.DesignToScreenMatrix(), 1.0f, top, clip, false);
    Collector::Flatten(top, out);
    if (root.ClipToDesign()) {
        UIEntry pop;
        pop.kind = UIEntry::Kind::PopClip;
        out.push_back(pop);
    }
    FitGrownText(root, out, first);
}

std::vector<UIEntry> CollectUI(const World& world) {
    std::vector<UIEntry> out;
    // Roots found later are drawn over earlier ones, so FindAll's order also decides which root is
    // hit first.
    for (UIRoot* root : UIRoot::FindAll(world))
        CollectUI(*root, out);
    return out;
}

Node* HitTest(const std::vector<UIEntry>& entries, ScreenPoint p) {
    // Backwards means topmost first. Widgets that aren't hittable don't block what lies under
    // them, and push and pop entries drop out because hittable defaults to false.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->hittable || it->hitAlpha < kMinHitAlpha)
            continue;
        if (it->clipped && !RectContains(it->clip, p))
            continue;
        if (QuadContains(it->hitQuad, p))
            return it->node;
    }
    return nullptr;
}

bool QuadContains(const Quad& q, ScreenPoint p) {
    // Twice the signed area of the quad. Without this check a quad shrunk to a point would contain
    // every point, as all its cross products are zero.
    const float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    if (std::fabs(area) < 1e-6f)
        return false;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 4; ++i) {
        // Inside, all four values share a sign, whichever way the corners wind. Zero sets neither
        // flag, so points on an edge count as inside.
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c < 0.0f)
            negative = true;
        if (c > 0.0f)
            positive = true;
    }
    return !(negative && positive);
}

bool RectContains(const ScreenRect& r, ScreenPoint p) {
    // The right and far y edges are excluded, so touching rectangles never share a point and an
    // empty one contains none.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't overlap give size zero instead of a negative one: x 0 to 10 against 20
    // to 30 gives x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

ScreenRect BoundingRect(const Quad& q) {
    float x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
    for (const ScreenPoint& p : q) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
