/*
 * Keeps a widget's size, pivot, depth and colours, derives its rectangle and draw colour from
 * them, and reads and writes them as fields. The setters return early on an equal value and call
 * UIChanges::Mark only on a real change, so repeating a value costs no mark. Reading fields writes
 * the members directly and marks nothing itself.
 */
#include "engine/ui/Widget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/UIRoot.h"

namespace eng {

ScreenPoint WidgetDrawContext::ToScreen(float x, float y) const {
    const Vec3 p = toScreen.TransformPoint({x, y, 0.0f});
    return {p.x, p.y};
}

Quad WidgetDrawContext::ToScreen(const UIRect& r) const {
    // Design y points up, so y1 is the top edge.
    return {ToScreen(r.x0, r.y1), ToScreen(r.x1, r.y1), ToScreen(r.x1, r.y0), ToScreen(r.x0, r.y0)};
}

void Widget::SetSize(float width, float height) {
    StoreSize(width, height);
}

void Widget::StoreSize(float width, float height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    UIChanges::Mark();
}

void Widget::SetPivot(Vec2 pivot) {
    if (pivot == pivot_)
        return;
    pivot_ = pivot;
    UIChanges::Mark();
}

void Widget::SetDepth(int depth) {
    if (depth == depth_)
        return;
    depth_ = depth;
    UIChanges::Mark();
}

void Widget::SetColor(const Color& color) {
    if (color == color_)
        return;
    color_ = color;
    UIChanges::Mark();
}

void Widget::SetAlpha(float alpha) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

void Widget::SetStateTint(const Color& tint) {
    if (tint == stateTint_)
        return;
    stateTint_ = tint;
    UIChanges::Mark();
}

float Widget::FinalAlpha() const {
    float alpha = color_.a;
    for (const Node* n = node(); n; n = n->Parent()) {
        if (const Panel* panel = n->GetComponent<Panel>(); panel && panel->Enabled()) {
            alpha *= panel->Alpha();
        }
        // Tested after the panel, so a panel on the root node still counts. Widget alpha 0.5 under
        // one panel of 0.8 gives 0.4; the state tint is left out.
        if (n->GetComponent<UIRoot>())
            break;
    }
    return alpha;
}

UIRect Widget::LocalRect() const {
    // A 100 x 40 widget with pivot (0.5, 0.5) spans -50 to 50 and -20 to 20.
    const float x0 = -pivot_.x * width_;
    const float y0 = -pivot_.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

Color Widget::DrawColor(float groupAlpha) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a * groupAlpha};
}

void Widget::ReadWidgetFields(ComponentFields& fields) {
    fields.Read("width", width_);
    if (width_ < 0.0f)
        fields.Fail("width", "must be 0 or more");
    fields.Read("height", height_);
    if (height_ < 0.0f)
        fields.Fail("height", "must be 0 or more");
    fields.Read("pivot", pivot_);
    fields.Read("depth", depth_);
    fields.Read("color", color_);
    // Read after color, so an explicit alpha replaces the one color brought.
    fields.Read("alpha", color_.a);
    if (color_.a < 0.0f || color_.a > 1.0f)
        fields.Fail("alpha", "must be within 0..1");
}

void Widget::WriteWidgetFields(FieldWriter& out) const {
    // Alpha is written on its own, so half-transparent white yields only alpha 0.5. The constants
    // compared below must match the member defaults in the class, or a skipped field would load as
    // another value.
    const Color opaque{color_.r, color_.g, color_.b, 1.0f};
    if (width_ != 100.0f)
        out.Write("width", width_);
    if (height_ != 100.0f)
        out.Write("height", height_);
    if (pivot_ != Vec2{0.5f, 0.5f})
        out.Write("pivot", pivot_);
    if (depth_ != 0)
        out.Write("depth", depth_);
    if (opaque != Color::White())
        out.Write("color", opaque);
    if (color_.a != 1.0f)
        out.Write("alpha", color_.a);
}

}  // namespace eng
