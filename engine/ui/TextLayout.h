#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/DrawList.h"
#include "engine/ui/Markup.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

struct TextLayoutOptions {
    // Lines break at spaces (and between CJK characters) to stay within this many pixels;
    // 0 means lines break only at '\n'.
    float wrapWidth = 0.0f;
    // 0 means no limit.
    int maxLines = 0;
    // Lines below this height (pixels) are dropped, though the first line always stays; 0 means
    // no limit.
    float maxHeight = 0.0f;
    TextAlignment alignment = TextAlignment::Left;
};

// Text laid out into runs; each run's origin is the top-left of its line box, relative to the
// top-left of the whole block, in pixels.
struct TextLayout {
    std::vector<TextRun> runs;
    // Per run: its colour came from a markup tag rather than the style.
    std::vector<bool> markupColor;
    int lineCount = 0;
    // The widest line, or the wrap width when one is given and alignment needs it.
    float width = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;
    // Some lines were dropped by maxLines or maxHeight.
    bool truncated = false;
};

// Lays out markup spans in `style`; a span without a colour takes style.color.
TextLayout LayoutText(const std::vector<MarkupSpan>& spans, const TextStyle& style,
                      TextMeasurer& measurer, const TextLayoutOptions& options);

// Every code point has the same advance: size * advancePerSize; lines are size * lineHeightPerSize
// apart. The built-in measurer before the font system sets its own, and the fake in tests.
class FixedWidthMeasurer : public TextMeasurer {
  public:
    explicit FixedWidthMeasurer(float advancePerSize = 0.5f, float lineHeightPerSize = 1.25f)
        : advance_(advancePerSize), lineHeight_(lineHeightPerSize) {}
    Vec2 Measure(const std::string& utf8, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override { return style.size * lineHeight_; }

  private:
    float advance_;
    float lineHeight_;
};

// The process-wide text measurer that labels use. Main thread only.
class UIText {
  public:
    // Null restores the built-in FixedWidthMeasurer.
    static void SetMeasurer(std::shared_ptr<TextMeasurer> measurer);
    static TextMeasurer& Measurer();
    // Changes whenever the measurer changes or InvalidateLayouts is called; labels keep their
    // layout only while it stays the same.
    static std::uint64_t Generation();
    // For the font system: the same text now measures differently (another language's fonts).
    static void InvalidateLayouts();
    // How much larger than designed every label is drawn (1 to 1.5 for the player's text
    // size); a label grows only as far as it fits (TextFit.h). Below 1 counts as 1.
    static float TextScale();
    static void SetTextScale(float scale);
};

// Code points in a UTF-8 string; a stray byte counts as one.
int CountCodePoints(std::string_view utf8);

}  // namespace eng
