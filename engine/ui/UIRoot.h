#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class World;
class Node;

// The origin of a UI: its children are laid out in design units (720 x 1280 portrait by
// default, origin at the centre, y up), and the design rectangle is scaled to fit the screen
// (eng::Screen) whole, centred, with bars on the sides or at the top and bottom.
class UIRoot : public Cloneable<UIRoot, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Root; }
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;

    float DesignWidth() const { return designWidth_; }
    float DesignHeight() const { return designHeight_; }
    void SetDesignSize(float width, float height);
    // Nothing outside the design rectangle is drawn or hit (the bars stay clear).
    bool ClipToDesign() const { return clipToDesign_; }
    void SetClipToDesign(bool clip) { clipToDesign_ = clip; }

    // Screen pixels per design unit.
    float Scale() const;
    // Design units per screen pixel: multiplies screen pixels into UI units.
    float PixelSizeAdjustment() const;
    // The whole screen measured in design units (wider or taller than the design when boxed).
    Vec2 ScreenSizeInDesignUnits() const;
    Vec2 ScreenToDesign(ScreenPoint p) const;
    ScreenPoint DesignToScreen(Vec2 p) const;
    // Maps the root's local design units (x right, y up) to screen pixels (y down).
    Mat4 DesignToScreenMatrix() const;
    ScreenRect DesignRectOnScreen() const;

    // The first active UI root among the world's roots (depth first), or null.
    static UIRoot* FindFirst(const World& world);
    // Every active UI root that is not inside another one, in drawing order.
    static std::vector<UIRoot*> FindAll(const World& world);
    // Maps `node`'s local design units to screen pixels through the UI root above it; identity
    // scaled by nothing when the node is under no UI root.
    static Mat4 NodeToScreen(const Node& node);

    std::string_view TypeName() const override { return "UIRoot"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    float designWidth_ = kDesignWidth;
    float designHeight_ = kDesignHeight;
    bool clipToDesign_ = true;
};

}  // namespace eng
