#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/DrawList.h"
#include "engine/ui/UITraversal.h"

namespace eng {

class World;

// Fills `out` (cleared first; the clear colour is kept) with the UI of every UI root of
// `world`, back to front: panels and widgets by depth, then tree order, with clips for scroll
// views, clipping panels and the design rectangle.
void BuildDrawList(const World& world, DrawList& out);
void AppendDrawCommands(const std::vector<UIEntry>& entries, DrawList& out);

// Builds the UI's draw list once per frame and tells whether anything changed since the last
// frame: a different list, or a change marked through UIChanges (a new font for the same text).
// The front end redraws only when Update gives true.
class UIFrame {
  public:
    // Builds this frame's list; true when the screen needs drawing again.
    bool Update(const World& world);
    bool NeedsRedraw() const { return changed_; }
    const DrawList& List() const { return lists_[current_]; }
    // The clear colour of the lists built from now on.
    void SetClearColor(const Color& color);

  private:
    DrawList lists_[2];
    int current_ = 0;
    bool changed_ = true;
    bool built_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace eng
