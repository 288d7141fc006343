/*
 * Keeps a button's interaction state and shows it as a tint on a Widget. Setters and state changes
 * store their value and then call SyncVisual, which works out the tint afresh from all the fields.
 * pressed_ and hovered_ can be true only while isEnabled_ is, and OnDisable clears both.
 * WriteFields and the reader set up in Register use the same field names and must change together.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/Widget.h"

namespace eng {

// pressed_ and hovered_ are left out on purpose of the copy, so a clone does not take over a press
// or hover in progress.
Button::Button(const Button& other)
    : Cloneable(other),
      isEnabled_(other.isEnabled_),
      id_(other.id_),
      disabledColor_(other.disabledColor_),
      pressedColor_(other.pressedColor_),
      hoverColor_(other.hoverColor_),
      target_(other.target_) {}

void Button::SetIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (!enabled) {
        pressed_ = false;
        hovered_ = false;
    }
    SyncVisual();
}

void Button::SetDisabledColor(const Color& color) {
    disabledColor_ = color;
    SyncVisual();
}

void Button::SetPressedColor(const Color& color) {
    pressedColor_ = color;
    SyncVisual();
}

void Button::SetHoverColor(const Color& color) {
    hoverColor_ = color;
    SyncVisual();
}

void Button::SetTarget(NodeRef target) {
    target_ = target;
    SyncVisual();
}

void Button::SetPressedState(bool pressed) {
    pressed_ = pressed && isEnabled_;
    SyncVisual();
}

void Button::SetHoveredState(bool hovered) {
    hovered_ = hovered && isEnabled_;
    SyncVisual();
}

void Button::SyncVisual() {
    // A set target replaces the button's own node entirely: if it resolves to null, nothing is
    // tinted.
    Node* shown = target_.IsSet() ? target_.Get() : node();
    if (!shown)
        return;
    Widget* widget = shown->GetComponent<Widget>();
    if (!widget)
        return;
    // Disabled wins over pressed, and pressed over hovered. White stays when none applies or when
    // the component itself is off.
    Color tint = Color::White();
    if (Enabled()) {
        if (!isEnabled_) {
            tint = disabledColor_;
        } else if (pressed_) {
            tint = pressedColor_;
        } else if (hovered_) {
            tint = hoverColor_;
        }
    }
    widget->SetStateTint(tint);
}

void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    SyncVisual();
}

// Points the reference at the node the remap gives for it, so that a copied button can follow its
// copied target.
void Button::RemapNodes(const NodeRemap& remap) {
    target_ = remap.Map(target_);
}

// Values equal to the ones compared here are omitted, so reading back relies on a new Button
// starting with those same values.
void Button::WriteFields(FieldWriter& out) const {
    if (id_ != 0)
        out.Write("id", id_);
    if (!isEnabled_)
        out.Write("enabled", false);
    if (disabledColor_ != Color{0.5f, 0.5f, 0.5f, 1.0f})
        out.Write("disabledColor", disabledColor_);
    if (pressedColor_ != Color{0.85f, 0.85f, 0.85f, 1.0f})
        out.Write("pressedColor", pressedColor_);
    if (hoverColor_ != Color::White())
        out.Write("hoverColor", hoverColor_);
    if (target_.IsSet())
        out.Write("target", target_);
}

void Button::Register() {
    ComponentRegistry::Register("Button", [](ComponentFields& f) {
        // Fields are filled directly, not through the setters, so no tint is applied while
        // reading.
        auto button = std::make_unique<Button>();
        f.Read("id", button->id_);
        f.Read("enabled", button->isEnabled_);
        f.Read("disabledColor", button->disabledColor_);
        f.Read("pressedColor", button->pressedColor_);
        f.Read("hoverColor", button->hoverColor_);
        f.Read("target", button->target_);
        return button;
    });
}

}  // namespace eng
