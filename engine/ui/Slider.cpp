/*
 * Shows a value by resizing or filling a widget on another node. Each setter stores its input,
 * raises the pending flag and calls Apply, which lowers the flag only once the value has reached a
 * widget. A slider whose foreground is not there yet therefore stays pending and can be applied
 * later.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/Sprite.h"

namespace eng {
namespace {

const EnumNames<Slider::Direction> kDirectionNames = {
    {"LeftToRight", Slider::Direction::LeftToRight},
    {"BottomToTop", Slider::Direction::BottomToTop},
};

}  // namespace

void Slider::SetValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    pending_ = true;
    Apply();
}

void Slider::SetForeground(NodeRef foreground) {
    foreground_ = foreground;
    pending_ = true;
    Apply();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    pending_ = true;
    Apply();
}

// Negative lengths become 0, which makes Apply measure a resized foreground again.
void Slider::SetFullLength(float length) {
    fullLength_ = std::max(0.0f, length);
    pending_ = true;
    Apply();
}

void Slider::Apply() {
    Node* shown = foreground_.Get();
    if (!shown)
        return;
    // A Filled sprite keeps its size and shows the value through its fill, so no full length is
    // measured for it.
    if (auto* sprite = shown->GetComponent<Sprite>();
        sprite && sprite->GetType() == Sprite::Type::Filled) {
        sprite->SetFillDirection(direction_ == Direction::LeftToRight
                                     ? Sprite::FillDirection::Horizontal
                                     : Sprite::FillDirection::Vertical);
        sprite->SetFillAmount(value_);
        pending_ = false;
        return;
    }
    Widget* widget = shown->GetComponent<Widget>();
    if (!widget)
        return;
    const bool horizontal = direction_ == Direction::LeftToRight;
    // Measured once and kept, because the next step overwrites the very size it was taken from. A
    // width of 200 at value 0.25 becomes 50; measuring again would take 50 as the full length and
    // shrink it to 12.5.
    if (fullLength_ <= 0.0f)
        fullLength_ = horizontal ? widget->Width() : widget->Height();
    if (horizontal) {
        widget->SetWidth(fullLength_ * value_);
    } else {
        widget->SetHeight(fullLength_ * value_);
    }
    pending_ = false;
}

void Slider::RemapNodes(const NodeRemap& remap) {
    foreground_ = remap.Map(foreground_);
}

void Slider::WriteFields(FieldWriter& out) const {
    if (value_ != 1.0f)
        out.Write("value", value_);
    if (foreground_.IsSet())
        out.Write("foreground", foreground_);
    if (direction_ != Direction::LeftToRight) {
        WriteEnum(out, "direction", direction_, kDirectionNames);
    }
    // Includes a length that Apply measured, so a saved slider whose foreground is already
    // shortened still knows its full length.
    if (fullLength_ != 0.0f)
        out.Write("fullLength", fullLength_);
}

void Slider::Register() {
    ComponentRegistry::Register("Slider", [](ComponentFields& f) {
        auto slider = std::make_unique<Slider>();
        f.Read("value", slider->value_);
        // Fields are read past the setters, which would clamp; a value out of range is reported
        // instead.
        if (slider->value_ < 0.0f || slider->value_ > 1.0f)
            f.Fail("value", "must be within 0..1");
        f.Read("foreground", slider->foreground_);
        ReadEnum(f, "direction", slider->direction_, kDirectionNames);
        f.Read("fullLength", slider->fullLength_);
        if (slider->fullLength_ < 0.0f)
            f.Fail("fullLength", "must be 0 or more");
        return slider;
    });
}

}  // namespace eng
