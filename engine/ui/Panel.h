#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UIComponent.h"

namespace eng {

// A group of widgets drawn as one unit: its alpha multiplies into everything below it, its
// depth orders it among its siblings, and it may clip its content to a rectangle.
class Panel : public Cloneable<Panel, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Panel; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    int Depth() const { return depth_; }
    void SetDepth(int depth);
    bool Clip() const { return clip_; }
    // The clip rectangle in the node's local design units, by its centre and size.
    Vec2 ClipCenter() const { return clipCenter_; }
    Vec2 ClipSize() const { return clipSize_; }
    void SetClip(bool clip, Vec2 center = {}, Vec2 size = {});

    // This panel's alpha times those of the panels above it.
    float FinalAlpha() const;

    std::string_view TypeName() const override { return "Panel"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    float alpha_ = 1.0f;
    int depth_ = 0;
    bool clip_ = false;
    Vec2 clipCenter_{};
    Vec2 clipSize_{};
};

// The hit area of a node: a rectangle of `size` around `center` (local design units), or, with
// size (0, 0), the rectangle of the widget on the same node. A node with a collider catches
// pointer input even when nothing of it is drawn.
class Collider : public Cloneable<Collider, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Collider; }
    Vec2 Size() const { return size_; }
    Vec2 Center() const { return center_; }
    void SetRect(Vec2 center, Vec2 size);
    // Orders an explicitly sized collider among the widgets of its panel.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    std::string_view TypeName() const override { return "Collider"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    Vec2 size_{};
    Vec2 center_{};
    int depth_ = 0;
};

}  // namespace eng
