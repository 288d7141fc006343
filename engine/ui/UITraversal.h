#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/media/DrawList.h"

namespace eng {

class Node;
class UIRoot;
class Widget;
class World;

// One step of drawing a UI, in order back to front: a widget to draw (which may also be the
// hit area of its node), a hit area drawn by nothing, or the start and end of a clip.
struct UIEntry {
    enum class Kind { Widget, HitArea, PushClip, PopClip };
    Kind kind = Kind::Widget;
    Node* node = nullptr;
    Widget* widget = nullptr;
    // The node's local design units to screen pixels.
    Mat4 toScreen;
    // Alpha of the panels above.
    float groupAlpha = 1.0f;

    bool hittable = false;
    Quad hitQuad{};
    // Zero means it cannot be hit (faded out).
    float hitAlpha = 0.0f;
    // Whether a clip applies, and the intersection of every clip above (PushClip: the rectangle
    // pushed).
    bool clipped = false;
    ScreenRect clip;
};

// The entries of every UI root of `world`, in drawing order. Pending grid layouts and slider
// values are applied on the way, and widgets prepare their geometry.
std::vector<UIEntry> CollectUI(const World& world);
void CollectUI(UIRoot& root, std::vector<UIEntry>& out);

// The node of the topmost hittable entry under `p`, or null.
Node* HitTest(const std::vector<UIEntry>& entries, ScreenPoint p);

// Point in a convex quad of either winding; false for a degenerate quad (seen edge-on).
bool QuadContains(const Quad& quad, ScreenPoint p);
bool RectContains(const ScreenRect& rect, ScreenPoint p);
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b);
ScreenRect BoundingRect(const Quad& quad);

}  // namespace eng
