#pragma once

#include "engine/core/Component.h"

namespace eng {

// Base of the UI's components, so the draw pass can sort a node's components with one cast
// each instead of one search per type.
class UIComponent : public Component {
  public:
    enum class Kind {
        Widget,
        ScrollView,
        Panel,
        Collider,
        Button,
        Slider,
        Grid,
        EventListener,
        Root,
        Tween,
    };
    virtual Kind UIKind() const = 0;

  protected:
    UIComponent() = default;
    UIComponent(const UIComponent&) = default;
};

}  // namespace eng
