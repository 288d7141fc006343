#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// A rectangle of whole pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t Area() const {
        return Empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
    }
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Contains(const PixelRect& o) const {
        return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect IntersectRects(const PixelRect& a, const PixelRect& b);
PixelRect UniteRects(const PixelRect& a, const PixelRect& b);

// The part of a frame that has to be drawn again, as rectangles that never overlap, each one
// the bounding box of the damage that met in it. Everything is kept inside `bounds`.
class DamageRegion {
  public:
    explicit DamageRegion(PixelRect bounds) : bounds_(bounds) {}

    void Add(const PixelRect& rect);
    // Makes `rect` lie wholly inside one rectangle of the region when it touches the region;
    // true when the region grew. Things that cannot be drawn in part use this.
    bool Swallow(const PixelRect& rect);

    bool Touches(const PixelRect& rect) const;
    const std::vector<PixelRect>& Rects() const { return rects_; }
    std::int64_t Area() const;
    bool Empty() const { return rects_.empty(); }

  private:
    // Puts `rect` in, merging every rectangle it overlaps into one bounding box.
    void Merge(PixelRect rect);

    PixelRect bounds_;
    std::vector<PixelRect> rects_;
};

}  // namespace eng
