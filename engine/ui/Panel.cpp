/*
 * Holds the state of panels and colliders and converts it to and from component fields. The panel
 * setters shown here mark a UI change, and alpha and depth do so only when the value really
 * differs. Group alpha is not cached: it is multiplied up the node tree on each request.
 */
#include "engine/ui/Panel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/UIRoot.h"

namespace eng {

void Panel::SetAlpha(float alpha) {
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    UIChanges::Mark();
}

void Panel::SetDepth(int depth) {
    if (depth == depth_)
        return;
    depth_ = depth;
    UIChanges::Mark();
}

void Panel::SetClip(bool clip, Vec2 center, Vec2 size) {
    clip_ = clip;
    clipCenter_ = center;
    clipSize_ = size;
    UIChanges::Mark();
}

// Starts from this panel's own alpha and climbs the parents: 0.5 here under a panel with 0.8 gives
// 0.4. Disabled panels are skipped, but the climb continues past them.
float Panel::FinalAlpha() const {
    float alpha = alpha_;
    if (!node())
        return alpha;
    // A panel on the root's own node takes nothing from nodes above it.
    if (node()->GetComponent<UIRoot>())
        return alpha;
    for (const Node* n = node()->Parent(); n; n = n->Parent()) {
        if (const Panel* panel = n->GetComponent<Panel>(); panel && panel->Enabled()) {
            alpha *= panel->alpha_;
        }
        // Tested after the multiplication, so a panel on the root node still counts while anything
        // higher does not.
        if (n->GetComponent<UIRoot>())
            break;
    }
    return alpha;
}

// Only values that differ from the member defaults are written, so these comparisons must change
// together with the defaults in the class.
void Panel::WriteFields(FieldWriter& out) const {
    if (alpha_ != 1.0f)
        out.Write("alpha", alpha_);
    if (depth_ != 0)
        out.Write("depth", depth_);
    if (clip_) {
        out.Write("clip", true);
        out.Write("clipCenter", clipCenter_);
        out.Write("clipSize", clipSize_);
    }
}

void Panel::Register() {
    ComponentRegistry::Register("Panel", [](ComponentFields& f) {
        auto panel = std::make_unique<Panel>();
        // Reading goes straight into the member, past the setter, and the range is checked here.
        f.Read("alpha", panel->alpha_);
        if (panel->alpha_ < 0.0f || panel->alpha_ > 1.0f)
            f.Fail("alpha", "must be within 0..1");
        f.Read("depth", panel->depth_);
        f.Read("clip", panel->clip_);
        f.Read("clipCenter", panel->clipCenter_);
        f.Read("clipSize", panel->clipSize_);
        return panel;
    });
}

void Collider::SetRect(Vec2 center, Vec2 size) {
    center_ = center;
    size_ = size;
}

void Collider::WriteFields(FieldWriter& out) const {
    if (size_ != Vec2{})
        out.Write("size", size_);
    if (center_ != Vec2{})
        out.Write("center", center_);
    if (depth_ != 0)
        out.Write("depth", depth_);
}

void Collider::Register() {
    ComponentRegistry::Register("Collider", [](ComponentFields& f) {
        auto collider = std::make_unique<Collider>();
        f.Read("size", collider->size_);
        f.Read("center", collider->center_);
        f.Read("depth", collider->depth_);
        return collider;
    });
}

}  // namespace eng
