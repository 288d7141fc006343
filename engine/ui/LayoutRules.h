#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/LayoutCheck.h"

namespace eng {

class Label;
class Node;
class UIRoot;
class Widget;
struct UIEntry;

// The rules of the layout check over one UI root as collected for drawing: the check reports
// every fault once, and text fitting asks which rules one label breaks.
class LayoutRules {
  public:
    struct Box {
        float x0, y0, x1, y1;
        float Width() const { return x1 - x0; }
        float Height() const { return y1 - y0; }
        bool Empty() const { return x1 - x0 <= 0.0f || y1 - y0 <= 0.0f; }
    };
    struct Drawn {
        Node* node;
        Widget* widget;
        Label* label;
        Mat4 toScreen;
        // The widget's rectangle, and for a label the rectangle of its printed text.
        Box box;
        Box text;
        // A label with a badge picture of its own under its text (a number on a badge).
        bool badge = false;
    };

    // The widgets of `entries` that are seen: shown, not faded out, not scrolled out of view.
    LayoutRules(UIRoot& root, const std::vector<UIEntry>& entries);

    const std::vector<Drawn>& Widgets() const { return drawn_; }
    // Every fault, each named once.
    void CheckAll(std::vector<LayoutFault>& faults) const;
    // What the label at `index` breaks, one short key per rule and widget, whichever widget a
    // check would name.
    std::vector<std::string> BrokenBy(std::size_t index) const;
    // Takes the label's new size after it was laid out again.
    void Refresh(std::size_t index);

  private:
    struct Sink;
    void CheckText(const Drawn& d, bool everyPair, Sink& sink) const;
    void CheckScreen(const Drawn& d, Sink& sink) const;
    bool Meets(const Drawn& d, const Drawn& other) const;
    static Box Inner(const Drawn& holder);
    bool HasBadge(const Drawn& d) const;
    const Drawn* Holder(const Drawn& d) const;
    const Drawn* CachedHolder(const Drawn& d) const;

    std::vector<Drawn> drawn_;
    static constexpr std::ptrdiff_t kUnknownHolder = -2;
    static constexpr std::ptrdiff_t kNoHolder = -1;
    // Each widget's holder by index, found when first asked.
    mutable std::vector<std::ptrdiff_t> holders_;
    Box screen_{};
    float unitsPerPixel_ = 1.0f;
};

}  // namespace eng
