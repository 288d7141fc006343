#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIComponent.h"

namespace eng {

// Makes its node a button: an integer id for the game, an enabled flag (a disabled button gets
// no press and no click, but still catches the pointer) and a look per state, multiplied into
// the widget of the target node (this node unless set).
class Button : public Cloneable<Button, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Button; }
    Button() = default;
    // A copy starts neither pressed nor hovered.
    Button(const Button& other);

    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    int Id() const { return id_; }
    void SetId(int id) { id_ = id; }

    const Color& DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(const Color& color);
    const Color& PressedColor() const { return pressedColor_; }
    void SetPressedColor(const Color& color);
    const Color& HoverColor() const { return hoverColor_; }
    void SetHoverColor(const Color& color);
    // The node whose widget shows the state; unset means the button's own node.
    const NodeRef& Target() const { return target_; }
    void SetTarget(NodeRef target);

    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    // For the input router.
    void SetPressedState(bool pressed);
    void SetHoveredState(bool hovered);
    // Gives the target widget the tint of the current state.
    void SyncVisual();

    void RemapNodes(const NodeRemap& remap) override;
    std::string_view TypeName() const override { return "Button"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void OnDisable() override;

  private:
    bool isEnabled_ = true;
    int id_ = 0;
    Color disabledColor_{0.5f, 0.5f, 0.5f, 1.0f};
    Color pressedColor_{0.85f, 0.85f, 0.85f, 1.0f};
    Color hoverColor_ = Color::White();
    NodeRef target_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace eng
