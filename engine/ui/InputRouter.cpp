/*
 * Turns pointer, wheel, key and text input into calls on node listeners, button states and scroll
 * views. A pressed pointer has a record in pointers_ from Down until Up; Move may turn it into a
 * drag, and Release decides between drag end, click and nothing. Tick has to run each frame for
 * long presses and timed scripted releases. Tap and Press go through the same Down and Up.
 * Handlers may call back into the router or destroy nodes, so records and nodes are looked up
 * again after they run.
 */
#include "engine/ui/InputRouter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITraversal.h"

namespace eng {
namespace {

UIEventListener* ListenerOf(Node* node) {
    if (!node || node->IsDestroyed())
        return nullptr;
    auto* listener = node->GetComponent<UIEventListener>();
    return listener && listener->Enabled() ? listener : nullptr;
}

Button* ButtonOf(Node* node) {
    if (!node)
        return nullptr;
    auto* button = node->GetComponent<Button>();
    return button && button->Enabled() ? button : nullptr;
}

// A Button component that is switched off counts as no button, so it blocks nothing.
bool IsDisabledButton(Node* node) {
    const Button* button = ButtonOf(node);
    return button && !button->IsEnabled();
}

// The node itself is checked first, then its parents; the walk ends at the UI root, whose own
// scroll view still counts.
ScrollView* ScrollViewOf(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
        if (auto* view = n->GetComponent<ScrollView>(); view && view->Enabled())
            return view;
        if (n->GetComponent<UIRoot>())
            break;
    }
    return nullptr;
}

}  // namespace

InputRouter::InputRouter(World& world) : world_(world) {}

// A throwing handler is logged and goes no further, so the caller still finishes its remaining
// steps.
void InputRouter::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("InputRouter: a handler threw something other than a std::exception");
    }
}

Node* InputRouter::HitTest(ScreenPoint p) const {
    return eng::HitTest(CollectUI(world_), p);
}

float InputRouter::DesignUnitsPerPixel() const {
    const UIRoot* root = UIRoot::FindFirst(world_);
    return root ? root->PixelSizeAdjustment() : 1.0f;
}

// Screen y grows down and design y up, so y is subtracted the other way round: moving from (10,
// 20) to (10, 50) at 0.5 units per pixel gives (0, -15).
Vec2 InputRouter::ToDesignDelta(ScreenPoint from, ScreenPoint to) const {
    const float units = DesignUnitsPerPixel();
    return {(to.x - from.x) * units, (from.y - to.y) * units};
}

bool InputRouter::HandleWheel(const WheelEvent& event) {
    ScrollView* view = ScrollViewOf(HitTest({event.x, event.y}));
    if (!view)
        return false;
    // Content moves against the wheel: turning it up shows what lies above.
    Vec2 delta{-event.dx * kWheelStep, -event.dy * kWheelStep};
    // In a sideways view a wheel that turns only vertically moves the content horizontally.
    if (view->GetMovement() == ScrollView::Movement::Horizontal && event.dx == 0.0f)
        delta = {event.dy * kWheelStep, 0.0f};
    view->Scroll(delta);
    return true;
}

void InputRouter::HandlePointer(const PointerEvent& event) {
    const ScreenPoint p{event.x, event.y};
    switch (event.type) {
        case PointerEvent::Type::Down:
            // A second Down for a held id first cancels the old press, so its pressed look and any
            // drag end without a click.
            if (pointers_.count(event.pointerId))
                Up(event.pointerId, p, true);
            // Must come before Down: once pointer 0 has a record, UpdateHover does nothing.
            if (event.pointerId == 0)
                UpdateHover(p);
            Down(event.pointerId, p, HitTest(p));
            break;
        case PointerEvent::Type::Move:
            if (pointers_.count(event.pointerId)) {
                Move(event.pointerId, p);
            } else if (event.pointerId == 0) {
                UpdateHover(p);
            }
            break;
        case PointerEvent::Type::Up:
            // The record has to go first, or the hover update after it would be skipped.
            Up(event.pointerId, p, false);
            if (event.pointerId == 0)
                UpdateHover(p);
            break;
        case PointerEvent::Type::Cancel:
            Up(event.pointerId, p, true);
            break;
    }
}

void InputRouter::Down(int id, ScreenPoint p, Node* target) {
    Pointer pointer;
    pointer.pressed = target;
    // Fixed for the whole press: a button enabled while it is held still gets no press or click
    // from it.
    pointer.blocked = IsDisabledButton(target);
    pointer.down = p;
    pointer.last = p;
    pointer.downTime = Time::RealtimeSinceStartup();
    // Stored before the handler runs, so that the handler can already release this pointer. A
    // press on nothing is stored as well, which holds the hover still until it ends.
    pointers_[id] = pointer;
    if (!target || pointer.blocked)
        return;
    if (Button* button = ButtonOf(target))
        button->SetPressedState(true);
    if (UIEventListener* listener = ListenerOf(target); listener && listener->onPress) {
        Guard([&] { listener->onPress(target, true); });
    }
}

void InputRouter::Move(int id, ScreenPoint p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    Pointer& pointer = it->second;
    ScreenPoint from = pointer.last;
    pointer.last = p;
    if (!pointer.dragging) {
        const float moved = std::hypot(p.x - pointer.down.x, p.y - pointer.down.y);
        // The threshold is in design units: 30 pixels at 0.5 units each count as 15. It is
        // measured from the point of the press, not summed along the path.
        if (moved * DesignUnitsPerPixel() <= dragThreshold_)
            return;
        // Stays set until release, and from here on the press can become neither a click nor a
        // long press.
        pointer.dragging = true;
        // The content follows the pointer from where it went down.
        from = pointer.down;
        Node* pressed = pointer.pressed.Get();
        // Starting on the pressed node means onDragOut comes only once the pointer leaves it.
        pointer.over = pressed;
        // Not tied to `blocked`: a list can be dragged by a disabled button inside it.
        pointer.scroll = ScrollViewOf(pressed);
        if (ScrollView* view = pointer.scroll.Get())
            view->BeginDrag();
        if (pressed && !pointer.blocked) {
            if (UIEventListener* listener = ListenerOf(pressed);
                listener && listener->onDragStart) {
                Guard([&] { listener->onDragStart(pressed); });
            }
        }
    }
    // Handlers may have released this pointer (a scripted press ending in a handler).
    it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    Pointer& dragged = it->second;
    if (ScrollView* view = dragged.scroll.Get()) {
        // Both points are taken into the view's space and then subtracted, so the content keeps up
        // with the pointer under any scale or rotation of the view.
        const Mat4 toLocal = UIRoot::NodeToScreen(*view->node()).InverseAffine();
        const Vec3 a = toLocal.TransformPoint({from.x, from.y, 0.0f});
        const Vec3 b = toLocal.TransformPoint({p.x, p.y, 0.0f});
        view->Drag({b.x - a.x, b.y - a.y});
    }
    Node* pressed = dragged.pressed.Get();
    if (pressed && !dragged.blocked) {
        if (UIEventListener* listener = ListenerOf(pressed); listener && listener->onDrag) {
            const Vec2 delta = ToDesignDelta(from, p);
            Guard([&] { listener->onDrag(pressed, delta); });
        }
    }
    const NodeRef hit = HitTest(p);
    // onDrag may have released the pointer, so the record is looked up again.
    it = pointers_.find(id);
    if (it == pointers_.end() || hit == it->second.over)
        return;
    const NodeRef left = it->second.over;
    // Updated before the handlers run, so a nested move compares with the new node. From here only
    // the local refs are used, as either handler may erase the record or destroy a node.
    it->second.over = hit;
    if (Node* n = left.Get()) {
        if (UIEventListener* listener = ListenerOf(n); listener && listener->onDragOut) {
            Guard([&] { listener->onDragOut(n); });
        }
    }
    if (Node* n = hit.Get()) {
        if (UIEventListener* listener = ListenerOf(n); listener && listener->onDragOver) {
            Guard([&] { listener->onDragOver(n); });
        }
    }
}

void InputRouter::Up(int id, ScreenPoint p, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    // Copied and erased before any handler runs, so a nested Up for the same id finds nothing and
    // no press is released twice.
    Pointer pointer = it->second;
    pointers_.erase(it);
    Release(pointer, p, cancelled);
}

void InputRouter::Release(Pointer& pointer, ScreenPoint p, bool cancelled) {
    // Comes before the blocked check because a blocked press can drag a view too.
    if (ScrollView* view = pointer.scroll.Get(); view && pointer.dragging)
        view->EndDrag();
    Node* target = pointer.pressed.Get();
    if (!target || pointer.blocked)
        return;
    if (Button* button = ButtonOf(target))
        button->SetPressedState(false);
    if (UIEventListener* listener = ListenerOf(target); listener && listener->onPress) {
        Guard([&] { listener->onPress(target, false); });
    }
    // The onPress handler may have destroyed the node, so the ref is read again.
    target = pointer.pressed.Get();
    if (!target)
        return;
    // A drag never clicks, and a cancelled one still gets its onDragEnd.
    if (pointer.dragging) {
        if (UIEventListener* listener = ListenerOf(target); listener && listener->onDragEnd) {
            Guard([&] { listener->onDragEnd(target); });
        }
        return;
    }
    // The button is checked again because the onPress handler may just have disabled it.
    if (cancelled || pointer.longPressed || IsDisabledButton(target))
        return;
    // A real press clicks only when released over the node it began on. A scripted one skips this,
    // so Press also works on a covered node.
    if (!pointer.scripted && HitTest(p) != target)
        return;
    if (UIEventListener* listener = ListenerOf(target); listener && listener->onClick) {
        Guard([&] { listener->onClick(target); });
    }
}

void InputRouter::UpdateHover(ScreenPoint p) {
    // While pointer 0 is held the hover stays as it was.
    if (pointers_.count(0))
        return;
    Node* hit = HitTest(p);
    if (IsDisabledButton(hit))
        hit = nullptr;
    Node* old = hovered_.Get();
    if (hit == old)
        return;
    // Set before the handlers, so a nested update starts from the new state.
    hovered_ = hit;
    if (old) {
        if (Button* button = ButtonOf(old))
            button->SetHoveredState(false);
        if (UIEventListener* listener = ListenerOf(old); listener && listener->onHover) {
            Guard([&] { listener->onHover(old, false); });
        }
    }
    // The handler of the old node may have moved the hover or destroyed `hit`; comparing with the
    // ref catches both before `hit` is used.
    if (hit && hovered_.Get() == hit) {
        if (Button* button = ButtonOf(hit))
            button->SetHoveredState(true);
        if (UIEventListener* listener = ListenerOf(hit); listener && listener->onHover) {
            Guard([&] { listener->onHover(hit, true); });
        }
    }
}

void InputRouter::Tick() {
    const double now = Time::RealtimeSinceStartup();
    // A press still down may turn long or be released on a later frame.
    if (!pointers_.empty())
        FrameDemand::Now();
    // The ids are copied because handlers may add or remove pointers, which would upset a loop
    // over the map itself.
    std::vector<int> ids;
    for (const auto& [id, pointer] : pointers_)
        ids.push_back(id);
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it == pointers_.end())
            continue;
        Pointer& pointer = it->second;
        Node* pressed = pointer.pressed.Get();
        if (pressed && !pointer.blocked && !pointer.dragging && !pointer.longPressed &&
            now - pointer.downTime >= longPressSeconds_) {
            // Set even when no listener wants long presses, so a press held this long does not
            // click on release.
            pointer.longPressed = true;
            if (UIEventListener* listener = ListenerOf(pressed);
                listener && listener->onLongPress) {
                Guard([&] { listener->onLongPress(pressed); });
            }
        }
        it = pointers_.find(id);
        // Looked up again since the long press handler may have ended it. A scripted press lasting
        // past the long press time therefore ends without a click.
        if (it != pointers_.end() && it->second.scripted && now >= it->second.releaseTime) {
            Up(id, it->second.last, false);
        }
    }
}

void InputRouter::HandleKey(const KeyEvent& event) {
    // A copy, so handlers may add or remove handlers while it runs; one removed meanwhile still
    // gets this event.
    const std::vector<KeyHandler> handlers = keyHandlers_;
    for (const KeyHandler& handler : handlers)
        Guard([&] { handler(event); });
}

void InputRouter::HandleText(const TextInputEvent& event) {
    // Copied for the same reason as in HandleKey.
    const std::vector<TextHandler> handlers = textHandlers_;
    for (const TextHandler& handler : handlers)
        Guard([&] { handler(event); });
}

void InputRouter::AddKeyHandler(const KeyHandler& handler) {
    if (handler)
        keyHandlers_.push_back(handler);
}

// Takes out the first match only, so a handler added twice has to be removed twice.
bool InputRouter::RemoveKeyHandler(const KeyHandler& handler) {
    auto it = std::find(keyHandlers_.begin(), keyHandlers_.end(), handler);
    if (it == keyHandlers_.end())
        return false;
    keyHandlers_.erase(it);
    return true;
}

void InputRouter::AddTextHandler(const TextHandler& handler) {
    if (handler)
        textHandlers_.push_back(handler);
}

bool InputRouter::RemoveTextHandler(const TextHandler& handler) {
    auto it = std::find(textHandlers_.begin(), textHandlers_.end(), handler);
    if (it == textHandlers_.end())
        return false;
    textHandlers_.erase(it);
    return true;
}

// Presses and releases at once at a design point, with the usual hit test on release. Returns the
// node hit, or null when there was none or a handler destroyed it.
Node* InputRouter::Tap(float designX, float designY) {
    const UIRoot* root = UIRoot::FindFirst(world_);
    if (!root)
        return nullptr;
    const ScreenPoint p = root->DesignToScreen({designX, designY});
    // Counting down gives each scripted press an id of its own, so several can be held together.
    const int id = nextScriptPointer_--;
    const NodeRef hit = HitTest(p);
    Down(id, p, hit.Get());
    Up(id, p, false);
    return hit.Get();
}

bool InputRouter::Press(Node* node, double seconds) {
    if (!node || node->IsDestroyed() || !node->ActiveInHierarchy())
        return false;
    if (IsDisabledButton(node))
        return false;
    // The node's local origin serves as the press point; the node is passed on directly, without a
    // hit test.
    const Vec3 centre = UIRoot::NodeToScreen(*node).TransformPoint(Vec3::Zero());
    const ScreenPoint p{centre.x, centre.y};
    const int id = nextScriptPointer_--;
    Down(id, p, node);
    auto it = pointers_.find(id);
    // A handler in Down may already have released the pointer. Otherwise a press at 10.0 for 0.5
    // seconds is let go by the first Tick at or after 10.5.
    if (it != pointers_.end()) {
        it->second.scripted = true;
        it->second.releaseTime = it->second.downTime + seconds;
    }
    // With no duration the release comes at once, after `scripted` is set, so the click needs no
    // hit test.
    if (seconds <= 0.0)
        Up(id, p, false);
    // What the press set going shows from the next frame on.
    FrameDemand::Now();
    return true;
}

}  // namespace eng
