#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/media/PlatformEvents.h"
#include "engine/ui/ScrollView.h"

namespace eng {

class Node;
class World;

// Takes the front end's pointer, key and text events and routes them to the UI of a world.
// Pointer events are hit-tested against the widgets of every UI root, topmost first (the
// drawing order reversed; inactive, faded-out and clipped-away widgets are skipped), and the
// handlers of the hit node's UIEventListener are called:
//   down:    press(true)
//   move:    beyond the drag threshold: drag start, then drag(delta) per move, drag over / out
//            as the pointer crosses other nodes; the enclosing ScrollView scrolls
//   up:      press(false), then click when it came up on the same node without a drag and
//            before the long-press time; drag end after a drag
//   held:    long press once the press lasts the long-press time (unscaled), checked in Tick
// The mouse (pointer 0) also reports hover. A disabled Button gets no press, click, drag or
// hover, but still catches the pointer. A handler that throws is logged as an exception and
// the routing goes on. Input that changes nothing visible causes no redraw (UIFrame compares
// the draw lists). The world must outlive the router. Main thread only.
class InputRouter {
  public:
    using KeyHandler = Callback<void(const KeyEvent&)>;
    using TextHandler = Callback<void(const TextInputEvent&)>;

    explicit InputRouter(World& world);

    void HandlePointer(const PointerEvent& event);
    // Scrolls the scroll view under the wheel by kWheelStep design units a notch; false when
    // there is none.
    bool HandleWheel(const WheelEvent& event);
    static constexpr float kWheelStep = 80.0f;
    // Calls every key handler, in the order added.
    void HandleKey(const KeyEvent& event);
    void HandleText(const TextInputEvent& event);
    // Once per frame: long presses and the releases of scripted presses that are due.
    void Tick();

    void AddKeyHandler(const KeyHandler& handler);
    bool RemoveKeyHandler(const KeyHandler& handler);
    void AddTextHandler(const TextHandler& handler);
    bool RemoveTextHandler(const TextHandler& handler);

    // The node that a pointer at `p` (screen pixels) would hit, or null.
    Node* HitTest(ScreenPoint p) const;

    // --- for scripts and tests
    // A press and release at a point of the first UI root's design space; gives the node that
    // was hit (null when none).
    Node* Tap(float designX, float designY);
    // Presses `node` directly (no hit test) and releases it after `seconds` of unscaled time
    // (at once when 0 or less; a click then). False for a dead or inactive node and for a
    // disabled button, which get nothing.
    bool Press(Node* node, double seconds);

    // Movement in design units beyond which a press becomes a drag (default 16).
    void SetDragThreshold(float designUnits) { dragThreshold_ = designUnits; }
    float DragThreshold() const { return dragThreshold_; }
    // Seconds a press is held to count as a long press rather than a click (default 1).
    void SetLongPressSeconds(double seconds) { longPressSeconds_ = seconds; }
    double LongPressSeconds() const { return longPressSeconds_; }

    // Pointers down at the moment.
    int ActivePointerCount() const { return static_cast<int>(pointers_.size()); }

  private:
    struct Pointer {
        NodeRef pressed;
        // Went down on a disabled button: nothing but scrolling.
        bool blocked = false;
        ScreenPoint down;
        ScreenPoint last;
        bool dragging = false;
        NodeRef over;
        Ref<ScrollView> scroll;
        double downTime = 0.0;
        bool longPressed = false;
        bool scripted = false;
        double releaseTime = 0.0;
    };

    void Down(int id, ScreenPoint p, Node* target);
    void Move(int id, ScreenPoint p);
    void Up(int id, ScreenPoint p, bool cancelled);
    void Release(Pointer& pointer, ScreenPoint p, bool cancelled);
    void UpdateHover(ScreenPoint p);
    float DesignUnitsPerPixel() const;
    Vec2 ToDesignDelta(ScreenPoint from, ScreenPoint to) const;
    // Runs `call` and logs what it throws.
    static void Guard(const std::function<void()>& call);

    World& world_;
    std::map<int, Pointer> pointers_;
    NodeRef hovered_;
    std::vector<KeyHandler> keyHandlers_;
    std::vector<TextHandler> textHandlers_;
    float dragThreshold_ = 16.0f;
    double longPressSeconds_ = 1.0;
    int nextScriptPointer_ = -1;
};

}  // namespace eng
