/*
 * Collects the damaged parts of a frame as non-empty rectangles that lie inside the bounds and
 * never overlap. Add and Swallow clip their input and drop what is already covered, then Merge
 * restores the no-overlap rule. Rectangles that only share an edge do not overlap and stay
 * separate.
 */
#include "engine/media/DamageRegion.h"

#include <algorithm>

namespace eng {

PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                std::min(a.y1, b.y1)};
    return r.Empty() ? PixelRect{} : r;
}

PixelRect UniteRects(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle must not count, or a default one would stretch the box to the origin.
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void DamageRegion::Add(const PixelRect& rect) {
    const PixelRect inside = IntersectRects(rect, bounds_);
    if (inside.Empty())
        return;
    for (const PixelRect& kept : rects_) {
        if (kept.Contains(inside))
            return;
    }
    Merge(inside);
}

bool DamageRegion::Swallow(const PixelRect& rect) {
    const PixelRect inside = IntersectRects(rect, bounds_);
    if (inside.Empty() || !Touches(inside))
        return false;
    // Already covered means nothing grows, so this must answer false before Merge.
    for (const PixelRect& kept : rects_) {
        if (kept.Contains(inside))
            return false;
    }
    Merge(inside);
    return true;
}

bool DamageRegion::Touches(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const PixelRect& kept) { return kept.Overlaps(rect); });
}

std::int64_t DamageRegion::Area() const {
    std::int64_t area = 0;
    // A plain sum is right because no pixel lies in two rectangles.
    for (const PixelRect& r : rects_)
        area += r.Area();
    return area;
}

void DamageRegion::Merge(PixelRect rect) {
    // A merged box can reach rectangles neither part touched: repeat until nothing overlaps.
    bool grew = true;
    // With {0,10,4,20} and {2,0,8,9} kept, adding {7,8,12,15} misses the first and joins the
    // second into {2,0,12,15}. That box now overlaps the first, so a second pass makes
    // {0,0,12,20}.
    while (grew) {
        grew = false;
        for (std::size_t i = 0; i < rects_.size();) {
            if (rects_[i].Overlaps(rect)) {
                rect = UniteRects(rect, rects_[i]);
                // The last rectangle fills the gap, so `i` stays put to test it too.
                rects_[i] = rects_.back();
                rects_.pop_back();
                grew = true;
            } else {
                ++i;
            }
        }
    }
    rects_.push_back(rect);
}

}  // namespace eng
