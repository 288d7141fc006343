#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class Node;

// The pointer handlers of one node; the input router calls them with the node. Each kind has
// one handler: setting it again replaces it. Handlers are not copied with the node (a copy of
// a template starts without them). A node with a listener is hit by its widget's rectangle.
class UIEventListener : public Cloneable<UIEventListener, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::EventListener; }
    using NodeHandler = Callback<void(Node*)>;
    using StateHandler = Callback<void(Node*, bool)>;
    using DragHandler = Callback<void(Node*, Vec2)>;

    UIEventListener() = default;
    UIEventListener(const UIEventListener& other) : Cloneable(other) {}

    // The listener on `node`, added when there is none; null for a null or destroyed node.
    static UIEventListener* Get(Node* node);

    // Press and release on this node without dragging (and not held as a long press).
    NodeHandler onClick;
    // true when a pointer goes down on this node, false when it comes up (anywhere).
    StateHandler onPress;
    // The mouse pointer enters (true) or leaves (false) this node.
    StateHandler onHover;
    // A press on this node moved beyond the drag threshold.
    NodeHandler onDragStart;
    // Each move of that drag, in design units (y up).
    DragHandler onDrag;
    // A drag (of any node) entered or left this node.
    NodeHandler onDragOver;
    NodeHandler onDragOut;
    // The pointer that dragged this node came up.
    NodeHandler onDragEnd;
    // A press on this node was held for the long-press time without dragging.
    NodeHandler onLongPress;
};

}  // namespace eng
