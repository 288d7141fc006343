#pragma once

#include <string_view>

#include "engine/ui/UIComponent.h"

namespace eng {

// Lays its children out in cells: the first at the node's origin, then to the right (and down
// after MaxPerLine columns), or down (and right after MaxPerLine rows). Inactive children take
// no cell unless HideInactive is off.
class Grid : public Cloneable<Grid, UIComponent> {
  public:
    Kind UIKind() const override { return Kind::Grid; }
    enum class Arrangement { Horizontal, Vertical };

    float CellWidth() const { return cellWidth_; }
    float CellHeight() const { return cellHeight_; }
    void SetCellSize(float width, float height);
    Arrangement GetArrangement() const { return arrangement_; }
    void SetArrangement(Arrangement arrangement);
    // 0 means one unbroken line.
    int MaxPerLine() const { return maxPerLine_; }
    void SetMaxPerLine(int count);
    bool HideInactive() const { return hideInactive_; }
    void SetHideInactive(bool hide);

    // Places the children now.
    void Reposition();
    // Places them at the next frame or draw, whichever comes first.
    void SetRepositionNow() { repositionPending_ = true; }
    bool RepositionPending() const { return repositionPending_; }

    std::string_view TypeName() const override { return "Grid"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  protected:
    void Start() override { Reposition(); }
    void Update() override;

  private:
    float cellWidth_ = 200.0f;
    float cellHeight_ = 200.0f;
    Arrangement arrangement_ = Arrangement::Horizontal;
    int maxPerLine_ = 0;
    bool hideInactive_ = true;
    bool repositionPending_ = false;
};

}  // namespace eng
