#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/SpriteSource.h"
#include "engine/ui/Widget.h"

namespace eng {

// A picture by sprite name, tinted by the widget colour. Names are resolved through the
// process-wide SpriteSource; an unknown name draws a solid fill in the tint colour and is
// logged once.
class Sprite : public Cloneable<Sprite, Widget> {
  public:
    enum class Type {
        Simple,
        // Nine parts: the frame's borders keep their size, the middle stretches.
        Sliced,
        // Only the part given by FillAmount, from the left or from the bottom.
        Filled,
    };
    enum class FillDirection { Horizontal, Vertical };

    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name);
    Type GetType() const { return type_; }
    void SetType(Type type);
    FillDirection GetFillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection direction);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Takes the frame's pixel size.
    void MakePixelPerfect() override;
    void Emit(const WidgetDrawContext& context) const override;

    // The process-wide source; null draws every named sprite as its fallback.
    static void SetSource(std::shared_ptr<SpriteSource> source);
    static SpriteSource* Source();

    std::string_view TypeName() const override { return "Sprite"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    const SpriteFrame* Frame() const;

    std::string spriteName_;
    Type type_ = Type::Simple;
    FillDirection fillDirection_ = FillDirection::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace eng
