#pragma once

#include "engine/core/Component.h"

namespace game {

// The uniform scale a panel takes on a 4:3 screen.
class UIScaleSizeForPad : public eng::Cloneable<UIScaleSizeForPad> {
  public:
    float PadScaleSize = 1.2f;
    std::string_view TypeName() const override { return "UIScaleSizeForPad"; }
    void WriteFields(eng::FieldWriter& out) const override;
};

}  // namespace game
