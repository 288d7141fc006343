#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/DrawList.h"

namespace eng {

class Node;
class World;

// A keyboard and controller focus over what the player can click: every node whose listener
// takes clicks, presses or long presses and that is the topmost hit at its own centre (so a
// dialog hides the screen under it). The focus moves by direction to the nearest such node
// that way, or to the n-th in reading order (rows top to bottom, then left to right). It is
// hidden until a move shows it; a pointer hides it again. Moving past the last visible item of
// a scroll view scrolls the next one into sight and focuses it. Main thread only.
class FocusNavigator {
  public:
    enum class Direction { Up, Down, Left, Right };

    explicit FocusNavigator(World& world) : world_(world) {}

    // In reading order.
    std::vector<Node*> Candidates() const;
    // The focused node while it can still be clicked; null otherwise.
    Node* Focused() const;
    bool Visible() const { return visible_; }

    // Shows the focus; from nothing focused, the first move picks the first node in reading
    // order. False when nothing can take the focus.
    bool Move(Direction direction);
    // Focuses the n-th node in reading order (1 is the first); false when there is none.
    bool FocusIndex(int n);
    void Focus(Node* node);
    void Hide() { visible_ = false; }

    // The ring around the focused node, drawn over everything else; nothing when hidden.
    void AppendRing(DrawList& out) const;
    // The ring's rectangle in screen pixels (for telling whether a frame changed).
    std::optional<ScreenRect> RingRect() const;

  private:
    World& world_;
    NodeRef focused_;
    bool visible_ = false;
};

}  // namespace eng
