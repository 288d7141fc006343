#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Widget.h"

namespace eng {

// A window onto its children: they are clipped to the widget's rectangle and dragging moves
// them (every direct child) along the allowed axes. With bounds on, the content is kept over
// the window when it is larger, and inside it when smaller. Draws nothing itself; its
// rectangle also catches drags that start between the items.
class ScrollView : public Cloneable<ScrollView, Widget> {
  public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    ScrollView() = default;
    // A copy is not being dragged and does not coast.
    ScrollView(const ScrollView& other);

    Kind UIKind() const override { return Kind::ScrollView; }

    Movement GetMovement() const { return movement_; }
    void SetMovement(Movement movement) { movement_ = movement; }
    bool RestrictWithinBounds() const { return restrict_; }
    void SetRestrictWithinBounds(bool restrict) { restrict_ = restrict; }
    // The content coasts on after a quick drag, slowing down.
    bool Momentum() const { return momentum_; }
    void SetMomentum(bool momentum) { momentum_ = momentum; }

    // The union of the rectangles of the active widgets under the children, in this node's
    // local units; none when there are none.
    std::optional<UIRect> ContentBounds() const;
    // Moves every child by `delta` (local units) on the allowed axes, kept within bounds when
    // restricting; gives the move made.
    Vec2 Scroll(Vec2 delta);

    // For the input router: a drag by `delta` local units.
    void BeginDrag();
    void Drag(Vec2 delta);
    void EndDrag();
    bool IsDragging() const { return dragging_; }
    // Local units per second the content coasts at.
    Vec2 Velocity() const { return velocity_; }

    void Emit(const WidgetDrawContext& context) const override { (void)context; }

    std::string_view TypeName() const override { return "ScrollView"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Update() override;

  private:
    Vec2 Allowed(Vec2 delta) const;

    Movement movement_ = Movement::Vertical;
    bool restrict_ = true;
    bool momentum_ = true;
    bool dragging_ = false;
    Vec2 velocity_{};
    // Recent drag steps with their unscaled time, for the speed at release.
    std::vector<std::pair<double, Vec2>> samples_;
};

}  // namespace eng
