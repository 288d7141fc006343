/*
 * Places a node's children in cells by writing their local positions. The setters only raise
 * repositionPending_, and Update then places once however many changes came before it; Start
 * places without waiting for the flag. Template reading fills the fields directly, and writing
 * leaves out those at their defaults.
 */
#include "engine/ui/Grid.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/FieldEnums.h"

namespace eng {
namespace {

const EnumNames<Grid::Arrangement> kArrangementNames = {
    {"Horizontal", Grid::Arrangement::Horizontal},
    {"Vertical", Grid::Arrangement::Vertical},
};

}  // namespace

void Grid::SetCellSize(float width, float height) {
    cellWidth_ = width;
    cellHeight_ = height;
    repositionPending_ = true;
}

void Grid::SetArrangement(Arrangement arrangement) {
    arrangement_ = arrangement;
    repositionPending_ = true;
}

void Grid::SetMaxPerLine(int count) {
    // A negative count becomes 0, which is one unbroken line.
    maxPerLine_ = std::max(0, count);
    repositionPending_ = true;
}

void Grid::SetHideInactive(bool hide) {
    hideInactive_ = hide;
    repositionPending_ = true;
}

void Grid::Reposition() {
    // Cleared before the node check, so a grid without a node does not stay pending.
    repositionPending_ = false;
    Node* self = node();
    if (!self)
        return;
    int index = 0;
    for (int i = 0; i < self->ChildCount(); ++i) {
        Node* child = self->Child(i);
        // Only the child's own flag counts, not its parents'. A skipped child does not advance
        // `index`, so it leaves no gap.
        if (hideInactive_ && !child->ActiveSelf())
            continue;
        int along = index;
        int across = 0;
        // Also keeps the division away from zero. With 3 per line, index 5 gives along 2 and
        // across 1: column 2, row 1 when horizontal, column 1, row 2 when vertical.
        if (maxPerLine_ > 0) {
            along = index % maxPerLine_;
            across = index / maxPerLine_;
        }
        const bool horizontal = arrangement_ == Arrangement::Horizontal;
        const int column = horizontal ? along : across;
        const int row = horizontal ? across : along;
        const Vec3 p = child->LocalPosition();
        // Rows go down while local y goes up, hence the minus; z is kept as it was.
        child->SetLocalPosition(
            {static_cast<float>(column) * cellWidth_, -static_cast<float>(row) * cellHeight_, p.z});
        ++index;
    }
}

void Grid::Update() {
    if (repositionPending_)
        Reposition();
}

// The values compared here must match the initialisers in the class, or a field left out would
// read back differently.
void Grid::WriteFields(FieldWriter& out) const {
    if (cellWidth_ != 200.0f)
        out.Write("cellWidth", cellWidth_);
    if (cellHeight_ != 200.0f)
        out.Write("cellHeight", cellHeight_);
    if (arrangement_ != Arrangement::Horizontal) {
        WriteEnum(out, "arrangement", arrangement_, kArrangementNames);
    }
    if (maxPerLine_ != 0)
        out.Write("maxPerLine", maxPerLine_);
    if (!hideInactive_)
        out.Write("hideInactive", false);
}

void Grid::Register() {
    ComponentRegistry::Register("Grid", [](ComponentFields& f) {
        auto grid = std::make_unique<Grid>();
        f.Read("cellWidth", grid->cellWidth_);
        f.Read("cellHeight", grid->cellHeight_);
        ReadEnum(f, "arrangement", grid->arrangement_, kArrangementNames);
        f.Read("maxPerLine", grid->maxPerLine_);
        // A negative count in a template is reported, unlike in SetMaxPerLine, which clamps it.
        if (grid->maxPerLine_ < 0)
            f.Fail("maxPerLine", "must be 0 or more");
        f.Read("hideInactive", grid->hideInactive_);
        return grid;
    });
}

}  // namespace eng
