#pragma once

#include "engine/core/Math.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace eng {

class ComponentFields;
class FieldWriter;

// A rectangle in a node's local design units, x right and y up.
struct UIRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

// What a widget gets to draw itself with.
struct WidgetDrawContext {
    // From the widget's node-local design units to screen pixels.
    Mat4 toScreen;
    // The alpha of the panels above the widget.
    float groupAlpha = 1.0f;
    DrawList* out = nullptr;

    ScreenPoint ToScreen(float x, float y) const;
    // Corners top-left, top-right, bottom-right, bottom-left, as DrawCommand wants them.
    Quad ToScreen(const UIRect& rect) const;
};

// Base of everything the UI draws: a rectangle of width x height around the node's origin
// placed by the pivot ((0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right), a colour
// with alpha and a depth that orders widgets within their panel.
class Widget : public UIComponent {
  public:
    Kind UIKind() const override { return Kind::Widget; }

    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float width) { SetSize(width, height_); }
    void SetHeight(float height) { SetSize(width_, height); }
    virtual void SetSize(float width, float height);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    int Depth() const { return depth_; }
    void SetDepth(int depth);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);
    // Multiplied into the colour when drawn; a button sets its disabled, pressed or hover look.
    const Color& StateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint);

    // The colour's alpha times the alpha of every enabled Panel from this node up to the root.
    float FinalAlpha() const;
    // The widget's rectangle in its node's local design units.
    UIRect LocalRect() const;

    // Takes the natural pixel size of the picture shown; widgets without one do nothing.
    virtual void MakePixelPerfect() {}
    // Brings derived geometry up to date (text layout, aspect ratio) before drawing and hit
    // testing; `toScreen` maps the node's local units to screen pixels.
    virtual void Prepare(const Mat4& toScreen) { (void)toScreen; }
    // Appends the widget's draw commands.
    virtual void Emit(const WidgetDrawContext& context) const = 0;
    // Whether a playing scale tween on the widget's node or above it is changing its size on
    // screen; set as the UI is collected, before Prepare.
    void SetScaleMoving(bool moving) { scaleMoving_ = moving; }
    bool ScaleMoving() const { return scaleMoving_; }

    // The colour to draw with: colour times state tint, alpha also times `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

  protected:
    Widget() = default;
    Widget(const Widget&) = default;

    // The fields every widget shares: width, height, pivot, depth, color, alpha.
    void ReadWidgetFields(ComponentFields& fields);
    void WriteWidgetFields(FieldWriter& out) const;
    // Sets the size without the SetSize hook (for widgets whose size follows their content).
    void StoreSize(float width, float height);

  private:
    float width_ = 100.0f;
    float height_ = 100.0f;
    Vec2 pivot_{0.5f, 0.5f};
    int depth_ = 0;
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool scaleMoving_ = false;
};

}  // namespace eng
