#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

namespace eng {

// Text, laid out through the process-wide TextMeasurer (UIText). The text may carry markup
// ([rrggbb] ... [-], [u] ... [/u]). Layout happens in screen pixels at the size the label is
// drawn, so glyphs stay crisp; the result is kept until the text, a style field, the size on
// screen or the measurer changes.
class Label : public Cloneable<Label, Widget> {
  public:
    enum class Overflow {
        // One line per '\n'; the widget takes the size of the text.
        ResizeFreely,
        // Wraps at the widget's width; the height follows the text.
        ResizeHeight,
        // Wraps at the widget's width; lines that do not fit the height are dropped.
        ClampContent,
    };
    enum class Alignment { Automatic, Left, Center, Right };

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool Outline() const { return outline_; }
    void SetOutline(bool outline);
    const Color& OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& color);
    // In design units.
    float OutlineDistance() const { return outlineDistance_; }
    void SetOutlineDistance(float distance);
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow overflow);
    // 0 means no limit.
    int MaxLines() const { return maxLines_; }
    void SetMaxLines(int maxLines);
    // Automatic follows the pivot: left, centre or right.
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);
    // With markup off, brackets are shown as written.
    bool Markup() const { return markup_; }
    void SetMarkup(bool markup);

    // How much larger than `FontSize()` the text is drawn: the whole UIText::TextScale() until
    // TextFit has fitted this label, then the growth that fits; 1 without a text scale.
    float Growth() const;
    // The font size the text is drawn at.
    float DrawnFontSize() const { return fontSize_ * Growth(); }
    // TextFit's answer, kept until the text, a style field or the text scale changes.
    void SetFittedGrowth(float growth);
    bool NeedsFit() const;

    // A wrapping label's word wider than the label, so it is broken inside (Chinese and
    // Japanese text, which breaks anywhere, has no such words).
    bool BreaksAWord();

    // The size of the laid-out text in design units (at the scale it was last drawn).
    Vec2 PrintedSize();
    // The layout at `pixelsPerUnit` screen pixels per design unit.
    const TextLayout& LayoutAt(float pixelsPerUnit);
    // The layout at the scale the label was last drawn.
    const TextLayout& CurrentLayout() { return LayoutAt(lastPixelsPerUnit_); }
    // Where the laid-out text lies in the node's local design units (at the scale it was last
    // drawn): wider than the widget when a word or number does not fit a line.
    UIRect PrintedRect();

    void Prepare(const Mat4& toScreen) override;
    void Emit(const WidgetDrawContext& context) const override;

    std::string_view TypeName() const override { return "Label"; }
    void WriteFields(FieldWriter& out) const override;
    static void Register();

  private:
    void Invalidate();
    bool HasAWordWiderThan(float width, const TextStyle& style) const;
    TextAlignment EffectiveAlignment() const;
    TextStyle StyleAt(float pixelSize) const;
    // Font size in whole pixels at `pixelsPerUnit`.
    float PixelSize(float pixelsPerUnit) const;

    std::string text_;
    float fontSize_ = 24.0f;
    bool bold_ = false;
    bool outline_ = false;
    Color outlineColor_ = Color::Black();
    float outlineDistance_ = 1.0f;
    Overflow overflow_ = Overflow::ResizeFreely;
    int maxLines_ = 0;
    Alignment alignment_ = Alignment::Automatic;
    bool markup_ = true;

    struct Cache {
        bool valid = false;
        std::uint64_t generation = 0;
        float pixelSize = 0.0f;
        float wrapWidth = 0.0f;
        float maxHeight = 0.0f;
        TextLayout layout;
        // BreaksAWord for this layout: -1 until asked.
        int breaksAWord = -1;
    };
    Cache cache_;
    std::vector<MarkupSpan> spans_;
    bool spansValid_ = false;
    // Pixels per design unit the layout was made at; the whole-pixel font size over the size.
    float layoutScale_ = 1.0f;
    float lastPixelsPerUnit_ = 1.0f;
    // Drawn too small for a whole pixel of text (scaled to nothing): nothing is drawn.
    bool tooSmall_ = false;
    float fittedGrowth_ = 1.0f;
    bool fitted_ = false;
    std::uint64_t fitGeneration_ = 0;
};

}  // namespace eng
