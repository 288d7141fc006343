/*
 * Converts between design units and screen pixels with one uniform scale, and finds the UI roots
 * of a world. The scale is worked out from the current screen size on each call, so no cached
 * value needs refreshing after a resize. Both spaces are tied together at the screen centre, with
 * y flipped between them.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/UIChanges.h"

namespace eng {

// The minimum of 1 keeps Scale from dividing by zero or turning negative.
void UIRoot::SetDesignSize(float width, float height) {
    designWidth_ = std::max(1.0f, width);
    designHeight_ = std::max(1.0f, height);
    UIChanges::Mark();
}

// The smaller ratio lets the whole design fit: 720 x 1280 on a 1080 x 2400 screen gives min(1.5,
// 1.875) = 1.5, leaving bars at the top and bottom.
float UIRoot::Scale() const {
    const float sx = static_cast<float>(Screen::Width()) / designWidth_;
    const float sy = static_cast<float>(Screen::Height()) / designHeight_;
    return std::min(sx, sy);
}

float UIRoot::PixelSizeAdjustment() const {
    return 1.0f / Scale();
}

// At scale 1.5 a 1080 x 2400 screen measures 720 x 1600 units, taller than the 1280 of the design.
Vec2 UIRoot::ScreenSizeInDesignUnits() const {
    const float adjust = PixelSizeAdjustment();
    return {static_cast<float>(Screen::Width()) * adjust,
            static_cast<float>(Screen::Height()) * adjust};
}

// Inverse of DesignToScreen: on a 1080 x 2400 screen at scale 1.5, pixel (540, 600) becomes (0,
// 400).
Vec2 UIRoot::ScreenToDesign(ScreenPoint p) const {
    const float s = Scale();
    return {(p.x - static_cast<float>(Screen::Width()) * 0.5f) / s,
            (static_cast<float>(Screen::Height()) * 0.5f - p.y) / s};
}

ScreenPoint UIRoot::DesignToScreen(Vec2 p) const {
    const float s = Scale();
    return {static_cast<float>(Screen::Width()) * 0.5f + p.x * s,
            static_cast<float>(Screen::Height()) * 0.5f - p.y * s};
}

// The same mapping as DesignToScreen in matrix form; the two must change together.
Mat4 UIRoot::DesignToScreenMatrix() const {
    const float s = Scale();
    Mat4 m;
    m.m[0][0] = s;
    m.m[1][1] = -s;
    m.m[0][3] = static_cast<float>(Screen::Width()) * 0.5f;
    m.m[1][3] = static_cast<float>(Screen::Height()) * 0.5f;
    return m;
}

ScreenRect UIRoot::DesignRectOnScreen() const {
    const float s = Scale();
    // With y up, the top left corner has negative x and positive y: (-360, 640) lands on pixel (0,
    // 240) at scale 1.5 on a 1080 x 2400 screen.
    const ScreenPoint topLeft = DesignToScreen({-designWidth_ * 0.5f, designHeight_ * 0.5f});
    return {topLeft.x, topLeft.y, designWidth_ * s, designHeight_ * s};
}

namespace {

// The search starts at the parent, so a root on the node itself does not count.
bool InsideAnotherRoot(const Node& node) {
    for (const Node* n = node.Parent(); n; n = n->Parent()) {
        if (n->GetComponent<UIRoot>())
            return true;
    }
    return false;
}

}  // namespace

UIRoot* UIRoot::FindFirst(const World& world) {
    const std::vector<UIRoot*> all = FindAll(world);
    return all.empty() ? nullptr : all.front();
}

std::vector<UIRoot*> UIRoot::FindAll(const World& world) {
    std::vector<UIRoot*> out;
    for (Node* root : world.Roots()) {
        for (UIRoot* ui : root->GetComponentsInChildren<UIRoot>()) {
            if (ui->Enabled() && !InsideAnotherRoot(*ui->node()))
                out.push_back(ui);
        }
    }
    return out;
}

Mat4 UIRoot::NodeToScreen(const Node& node) {
    Mat4 local;
    for (const Node* n = &node; n; n = n->Parent()) {
        // The walk ends at the nearest root, whose matrix stands in for its node's own local
        // matrix, so that node's transform has no effect on the result.
        if (const UIRoot* root = n->GetComponent<UIRoot>()) {
            return root->DesignToScreenMatrix() * local;
        }
        local = n->LocalMatrix() * local;
    }
    return local;
}

// Values equal to the defaults are left out, which works because the factory starts from a default
// UIRoot.
void UIRoot::WriteFields(FieldWriter& out) const {
    if (designWidth_ != kDesignWidth)
        out.Write("width", designWidth_);
    if (designHeight_ != kDesignHeight)
        out.Write("height", designHeight_);
    if (!clipToDesign_)
        out.Write("clip", false);
}

void UIRoot::Register() {
    ComponentRegistry::Register("UIRoot", [](ComponentFields& f) {
        auto root = std::make_unique<UIRoot>();
        float width = root->designWidth_;
        float height = root->designHeight_;
        f.Read("width", width);
        f.Read("height", height);
        if (width <= 0.0f)
            f.Fail("width", "must be above 0");
        if (height <= 0.0f)
            f.Fail("height", "must be above 0");
        root->designWidth_ = width;
        root->designHeight_ = height;
        f.Read("clip", root->clipToDesign_);
        return root;
    });
}

}  // namespace eng
