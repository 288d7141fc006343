/*
 * Moves the children of a node within a window and lets them coast after a drag. Drag steps and
 * coasting both go through Scroll, which asks Allowed to cut the move to the free axes and the
 * bounds, then shifts the direct children. The drag calls run in the order BeginDrag, Drag,
 * EndDrag: the steps are kept with their times, and EndDrag turns the recent ones into the
 * velocity that Update spends frame by frame. Content bounds are measured afresh for each
 * restricted move, so nothing has to be told when children change.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Time.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

const EnumNames<ScrollView::Movement> kMovementNames = {
    {"Horizontal", ScrollView::Movement::Horizontal},
    {"Vertical", ScrollView::Movement::Vertical},
    {"Unrestricted", ScrollView::Movement::Unrestricted},
};

// Drag steps this recent set the speed at release.
constexpr double kVelocityWindow = 0.1;
// Coasting slows by this factor per second.
constexpr float kDecayPerSecond = 0.02f;
// In local units per second. The decay alone only nears zero, so this threshold is what ends the
// coasting.
constexpr float kStopSpeed = 5.0f;

// The first point creates a rectangle of zero size, so an empty optional still means that no
// widget was found.
void Expand(std::optional<UIRect>& bounds, Vec3 p) {
    if (!bounds) {
        bounds = UIRect{p.x, p.y, p.x, p.y};
        return;
    }
    bounds->x0 = std::min(bounds->x0, p.x);
    bounds->y0 = std::min(bounds->y0, p.y);
    bounds->x1 = std::max(bounds->x1, p.x);
    bounds->y1 = std::max(bounds->y1, p.y);
}

// Walks the subtree while accumulating matrices, so nested offsets, scales and rotations end up in
// the space of the first caller. An inactive node drops its whole subtree, while a disabled widget
// drops only itself.
void Collect(const Node& node, const Mat4& toView, std::optional<UIRect>& bounds) {
    if (!node.ActiveSelf())
        return;
    const Mat4 m = toView * node.LocalMatrix();
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const auto* widget = dynamic_cast<const Widget*>(node.ComponentAt(i));
        if (!widget || !widget->Enabled())
            continue;
        const UIRect r = widget->LocalRect();
        // All four corners are needed, since under a rotation any of them can become the
        // outermost.
        Expand(bounds, m.TransformPoint({r.x0, r.y0, 0.0f}));
        Expand(bounds, m.TransformPoint({r.x1, r.y0, 0.0f}));
        Expand(bounds, m.TransformPoint({r.x0, r.y1, 0.0f}));
        Expand(bounds, m.TransformPoint({r.x1, r.y1, 0.0f}));
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        Collect(*node.Child(i), m, bounds);
}

// The part of `delta` that keeps [c0, c1] over (or inside) [v0, v1]; moves toward the allowed
// range are always let through, so content placed outside it by code can come back.
float Restrict(float delta, float v0, float v1, float c0, float c1) {
    // Here a and b are the moves that align the two start edges and the two end edges. With view
    // 0..100 and content 0..300 they are 0 and -200, so delta is held to -200..0. Smaller content
    // at 20..60 gives -20 and 40, which lets it touch either edge. Including 0 in both limits
    // means that standing still is always permitted.
    const float a = v0 - c0;
    const float b = v1 - c1;
    return std::clamp(delta, std::min({a, b, 0.0f}), std::max({a, b, 0.0f}));
}

}  // namespace

// Settings are copied by hand, so a new one must be added here or copies will fall back to its
// default.
ScrollView::ScrollView(const ScrollView& other)
    : Cloneable(other),
      movement_(other.movement_),
      restrict_(other.restrict_),
      momentum_(other.momentum_) {}

std::optional<UIRect> ScrollView::ContentBounds() const {
    std::optional<UIRect> bounds;
    if (!node())
        return bounds;
    // Starts at the children with an identity matrix, which leaves the result in this node's local
    // units and keeps the view's own rectangle out of it.
    for (int i = 0; i < node()->ChildCount(); ++i)
        Collect(*node()->Child(i), Mat4{}, bounds);
    return bounds;
}

// Locks the axis first and then applies the bounds per axis. Without any content there is nothing
// to hold on to, and the move passes unchanged.
Vec2 ScrollView::Allowed(Vec2 delta) const {
    if (movement_ == Movement::Horizontal)
        delta.y = 0.0f;
    if (movement_ == Movement::Vertical)
        delta.x = 0.0f;
    if (!restrict_)
        return delta;
    const std::optional<UIRect> content = ContentBounds();
    if (!content)
        return delta;
    const UIRect view = LocalRect();
    return {Restrict(delta.x, view.x0, view.x1, content->x0, content->x1),
            Restrict(delta.y, view.y0, view.y1, content->y0, content->y1)};
}

Vec2 ScrollView::Scroll(Vec2 delta) {
    const Vec2 move = Allowed(delta);
    // A fully blocked move ends here, so pushing against a bound does not mark a UI change.
    if (move == Vec2{} || !node())
        return move;
    for (int i = 0; i < node()->ChildCount(); ++i) {
        Node* child = node()->Child(i);
        child->SetLocalPosition(child->LocalPosition() + Vec3{move.x, move.y, 0.0f});
    }
    UIChanges::Mark();
    return move;
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
    samples_.clear();
}

void ScrollView::Drag(Vec2 delta) {
    const double now = Time::RealtimeSinceStartup();
    // Stores the move actually made rather than the one asked for, so dragging against a bound
    // builds up no speed.
    samples_.emplace_back(now, Scroll(delta));
    std::erase_if(samples_, [now](const auto& s) { return s.first < now - kVelocityWindow; });
}

void ScrollView::EndDrag() {
    dragging_ = false;
    velocity_ = {};
    if (!momentum_ || samples_.empty())
        return;
    const double now = Time::RealtimeSinceStartup();
    Vec2 sum{};
    double oldest = now;
    for (const auto& [time, move] : samples_) {
        // Drag prunes only when a new step arrives. After holding still before the release the
        // stored steps may all be too old; the sum then stays zero and nothing coasts.
        if (time < now - kVelocityWindow)
            continue;
        sum = sum + move;
        oldest = std::min(oldest, time);
    }
    samples_.clear();
    // Steps that all came within one frame still took about a frame.
    const double span = std::max(now - oldest, 1.0 / 60.0);
    // Steps adding up to 30 units, the oldest 0.05 seconds back, give 600 units per second.
    velocity_ = sum * static_cast<float>(1.0 / span);
}

void ScrollView::Update() {
    if (dragging_ || (velocity_.x == 0.0f && velocity_.y == 0.0f))
        return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0.0f)
        return;
    const Vec2 want = velocity_ * dt;
    const Vec2 moved = Scroll(want);
    // Coasting stops on an axis that reached its bound.
    if (std::fabs(moved.x) < std::fabs(want.x) * 0.5f)
        velocity_.x = 0.0f;
    if (std::fabs(moved.y) < std::fabs(want.y) * 0.5f)
        velocity_.y = 0.0f;
    // Raising the factor to the frame time makes the slowdown independent of frame rate: 600 units
    // per second falls to 12 after one second, however many frames that took.
    velocity_ = velocity_ * std::pow(kDecayPerSecond, dt);
    if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed)
        velocity_ = {};
    else
        FrameDemand::Now();
}

void ScrollView::WriteFields(FieldWriter& out) const {
    WriteWidgetFields(out);
    if (movement_ != Movement::Vertical)
        WriteEnum(out, "movement", movement_, kMovementNames);
    if (!restrict_)
        out.Write("restrict", false);
    if (!momentum_)
        out.Write("momentum", false);
}

void ScrollView::Register() {
    ComponentRegistry::Register("ScrollView", [](ComponentFields& f) {
        auto view = std::make_unique<ScrollView>();
        view->ReadWidgetFields(f);
        ReadEnum(f, "movement", view->movement_, kMovementNames);
        f.Read("restrict", view->restrict_);
        f.Read("momentum", view->momentum_);
        return view;
    });
}

}  // namespace eng
