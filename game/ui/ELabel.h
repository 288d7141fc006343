#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// A rich text line: text pieces become copies of a label template and the codes "::01" to
// "::21" become copies of a sprite template showing the sprites "01" to "21", laid out in rows
// that wrap at 550 units, 36 units apart. With the equipment flag, the equipment's name moves
// to the front, underlined in the colour of its quality.
class ELabel : public eng::Cloneable<ELabel> {
  public:
    static constexpr float kLineWidth = 550.0f;
    static constexpr float kLineHeight = 36.0f;
    static constexpr float kIconSize = 36.0f;

    struct Piece {
        bool icon = false;
        // The text of a text piece, the sprite name of an icon.
        std::string content;
        float x = 0.0f;
        int line = 0;
        float width = 0.0f;
    };

    std::string text;
    eng::NodeRef labelTemplate;
    eng::NodeRef spriteTemplate;
    bool bEquipment = false;
    std::string equipmentStr;
    int equipmentQuality = 0;

    std::string_view TypeName() const override { return "ELabel"; }
    void RemapNodes(const eng::NodeRemap& remap) override;

    // Shows `value`, replacing the pieces shown before.
    void SetText(std::string value);
    int LineCount() const { return lines_; }
    float Width() const { return width_; }

    // The width of a text as the row counts it: markup tags take no room.
    static float TextWidth(std::string_view text);
    // The rows of `text` (line breaks dropped), with the equipment moved to the front.
    std::vector<Piece> Layout(std::string value) const;
    // "[rrggbb]" of quality 0 to 5 (out of range: the first).
    static std::string QualityColor(int quality);

  protected:
    void Awake() override;

  private:
    void Build();

    std::vector<eng::NodeRef> shown_;
    int lines_ = 0;
    float width_ = 0.0f;
};

}  // namespace game
