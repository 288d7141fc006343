#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/UIComponent.h"

namespace eng {

// A value 0..1 shown by a foreground widget: a Filled sprite gets it as its fill amount, any
// other widget gets it as its width (or height) times the full length.
class Slider : public Cloneable<Slider, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Slider; }
    enum class Direction { LeftToRight, BottomToTop };

    float Value() const { return value_; }
    // Clamped to 0..1; shown at once when the foreground is there.
    void SetValue(float value);
    const NodeRef& Foreground() const { return foreground_; }
    void SetForeground(NodeRef foreground);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    // The foreground's length at value 1; 0 takes the foreground's size when first shown.
    float FullLength() const { return fullLength_; }
    void SetFullLength(float length);

    // Shows the value on the foreground; the draw pass calls it while one is pending.
    void Apply();
    bool ApplyPending() const { return pending_; }

    void RemapNodes(const NodeRemap& remap) override;
    std::string_view TypeName() const override { return "Slider"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void OnEnable() override { Apply(); }

  private:
    float value_ = 1.0f;
    NodeRef foreground_;
    Direction direction_ = Direction::LeftToRight;
    float fullLength_ = 0.0f;
    bool pending_ = true;
};

}  // namespace eng
