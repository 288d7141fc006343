/*
 * Lays text out in screen pixels, keeps the layout and turns it into one draw command. Prepare
 * derives the pixel size from the node's transform, gets the layout through LayoutAt and stores
 * the size the text takes; Emit only reads what Prepare left, so it has to come after it. Layout
 * numbers are pixels, and dividing by layoutScale_ gives design units again. Setters do nothing
 * for an equal value and otherwise mark the UI as changed.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/FieldEnums.h"
#include "engine/ui/UIChanges.h"

namespace eng {
namespace {

// These names serve both WriteFields and Register, so renaming one makes files that were written
// with the old name unreadable.
const EnumNames<Label::Overflow> kOverflowNames = {
    {"ResizeFreely", Label::Overflow::ResizeFreely},
    {"ResizeHeight", Label::Overflow::ResizeHeight},
    {"ClampContent", Label::Overflow::ClampContent},
};

const EnumNames<Label::Alignment> kAlignmentNames = {
    {"Automatic", Label::Alignment::Automatic},
    {"Left", Label::Alignment::Left},
    {"Center", Label::Alignment::Center},
    {"Right", Label::Alignment::Right},
};

// Keeps DrawnFontSize, a divisor in StyleAt and LayoutAt, above zero for sizes set in code.
constexpr float kMinFontSize = 0.01f;

// Screen pixels per design unit along the node's y axis: text keeps its size when a node is
// squashed sideways (a card turning edge-on) and the renderer stretches it instead.
float PixelsPerUnit(const Mat4& m) {
    // The length of the matrix's y column, so turning the node changes nothing: (0, 2) and (2, 0)
    // both give 2.
    return std::hypot(m.m[0][1], m.m[1][1]);
}

// The sizes a label is laid out and rasterised at while a scale tween moves it, each at least
// two pixels and about 15% above the last: the frames of a tween share a few rasters (and open
// faces), which later tweens find again, instead of one new size a frame.
float MovingPixelSize(float exact) {
    float size = 2.0f;
    // Small sizes grow by 2, larger ones by 15%: 16, 18, 21, 24, so an exact 20 gives 21. Growth
    // ends at the first step that reaches 1024, even when the exact size is larger.
    while (size < exact && size < 1024.0f)
        size = std::max(size + 2.0f, std::round(size * 1.15f));
    return size;
}

}  // namespace

void Label::Invalidate() {
    cache_.valid = false;
    // Forgetting the fit puts Growth back to the full text scale until SetFittedGrowth is called
    // again.
    fitted_ = false;
    UIChanges::Mark();
}

float Label::Growth() const {
    const float scale = UIText::TextScale();
    // A text scale below 1 does not shrink the label.
    if (scale <= 1.0f)
        return 1.0f;
    return NeedsFit() ? scale : fittedGrowth_;
}

bool Label::NeedsFit() const {
    // A new UIText generation makes an old fit stale although nothing in the label itself changed.
    return UIText::TextScale() > 1.0f && (!fitted_ || fitGeneration_ != UIText::Generation());
}

void Label::SetFittedGrowth(float growth) {
    // The inner max keeps the upper bound from falling below the lower one when the text scale is
    // under 1.
    growth = std::clamp(growth, 1.0f, std::max(1.0f, UIText::TextScale()));
    // Has to be compared before the fields below change, since Growth reads them. An unfitted
    // label at text scale 1.5 is drawn at 1.5, so a fit of 1.5 keeps the layout and a fit of 1.2
    // drops it.
    const bool changed = Growth() != growth;
    fittedGrowth_ = growth;
    fitted_ = true;
    fitGeneration_ = UIText::Generation();
    if (changed) {
        // Invalidate would not do here: it clears fitted_, and the label would ask for a fit
        // again.
        cache_.valid = false;
        UIChanges::Mark();
    }
}

void Label::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    spansValid_ = false;
    Invalidate();
}

void Label::SetFontSize(float size) {
    size = std::max(kMinFontSize, size);
    if (size == fontSize_)
        return;
    fontSize_ = size;
    Invalidate();
}

void Label::SetBold(bool bold) {
    if (bold == bold_)
        return;
    bold_ = bold;
    Invalidate();
}

void Label::SetOutline(bool outline) {
    if (outline == outline_)
        return;
    outline_ = outline;
    Invalidate();
}

void Label::SetOutlineColor(const Color& color) {
    if (color == outlineColor_)
        return;
    outlineColor_ = color;
    // The layout can stay, because Emit builds the style afresh and picks up the new colour there.
    UIChanges::Mark();
}

void Label::SetOutlineDistance(float distance) {
    if (distance == outlineDistance_)
        return;
    outlineDistance_ = distance;
    Invalidate();
}

void Label::SetOverflow(Overflow overflow) {
    if (overflow == overflow_)
        return;
    overflow_ = overflow;
    Invalidate();
}

void Label::SetMaxLines(int maxLines) {
    maxLines = std::max(0, maxLines);
    if (maxLines == maxLines_)
        return;
    maxLines_ = maxLines;
    Invalidate();
}

void Label::SetAlignment(Alignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    Invalidate();
}

void Label::SetMarkup(bool markup) {
    if (markup == markup_)
        return;
    markup_ = markup;
    spansValid_ = false;
    Invalidate();
}

TextAlignment Label::EffectiveAlignment() const {
    switch (alignment_) {
        case Alignment::Left:
            return TextAlignment::Left;
        case Alignment::Center:
            return TextAlignment::Center;
        case Alignment::Right:
            return TextAlignment::Right;
        case Alignment::Automatic:
            break;
    }
    // Automatic splits the pivot range in three: 0 gives left, 0.5 centre, 1 right; exactly 0.25
    // and 0.75 still count as centre.
    if (Pivot().x < 0.25f)
        return TextAlignment::Left;
    if (Pivot().x > 0.75f)
        return TextAlignment::Right;
    return TextAlignment::Center;
}

float Label::PixelSize(float pixelsPerUnit) const {
    const float exact = DrawnFontSize() * pixelsPerUnit;
    // A drawn size of 24 at 1.3 pixels per unit is 31.2 exact: 31 at rest, but 32 from the coarser
    // steps while the scale is moving.
    return ScaleMoving() ? MovingPixelSize(exact) : std::max(1.0f, std::round(exact));
}

TextStyle Label::StyleAt(float pixelSize) const {
    TextStyle style;
    style.size = pixelSize;
    style.bold = bold_;
    style.color = GetColor();
    style.outline = outline_;
    style.outlineColor = outlineColor_;
    // Brings the design-unit distance to raster pixels: 1 unit on size 24 text rasterised at 48
    // becomes 2 pixels.
    style.outlineDistance = outlineDistance_ * pixelSize / DrawnFontSize();
    return style;
}

const TextLayout& Label::LayoutAt(float pixelsPerUnit) {
    lastPixelsPerUnit_ = pixelsPerUnit;
    const float pixelSize = PixelSize(pixelsPerUnit);
    // Taken from the rounded size rather than from pixelsPerUnit, so box and glyphs share one
    // measure: size 24 drawn at 31 pixels turns a width of 240 into 310, not 312.
    const float scale = pixelSize / DrawnFontSize();
    const float wrap = overflow_ == Overflow::ResizeFreely ? 0.0f : Width() * scale;
    const float maxHeight = overflow_ == Overflow::ClampContent ? Height() * scale : 0.0f;
    const std::uint64_t generation = UIText::Generation();
    // Resizing the widget or replacing the measurer does not go through this class's setters, so
    // the inputs are compared here as well as the valid flag.
    if (!cache_.valid || cache_.generation != generation || cache_.pixelSize != pixelSize ||
        cache_.wrapWidth != wrap || cache_.maxHeight != maxHeight) {
        if (!spansValid_) {
            spans_ = markup_ ? ParseMarkup(text_) : std::vector<MarkupSpan>{{text_, {}, false}};
            spansValid_ = true;
        }
        TextLayoutOptions options;
        options.wrapWidth = wrap;
        options.maxLines = maxLines_;
        options.maxHeight = maxHeight;
        options.alignment = EffectiveAlignment();
        cache_.layout = LayoutText(spans_, StyleAt(pixelSize), UIText::Measurer(), options);
        // The word answer belongs to the layout just replaced, so it goes back to unasked.
        cache_.breaksAWord = -1;
        cache_.valid = true;
        cache_.generation = generation;
        cache_.pixelSize = pixelSize;
        cache_.wrapWidth = wrap;
        cache_.maxHeight = maxHeight;
    }
    layoutScale_ = scale;
    return cache_.layout;
}

bool Label::BreaksAWord() {
    if (overflow_ == Overflow::ResizeFreely)
        return false;
    // Brings the wrap width, pixel size and spans up to date before they are read below.
    CurrentLayout();
    if (cache_.wrapWidth <= 0.0f)
        return false;
    if (cache_.breaksAWord < 0)
        cache_.breaksAWord = HasAWordWiderThan(cache_.wrapWidth, StyleAt(cache_.pixelSize));
    return cache_.breaksAWord == 1;
}

// Gathers words across span borders, so a word with one coloured letter is measured whole, and all
// of it in the label's base style.
bool Label::HasAWordWiderThan(float width, const TextStyle& style) const {
    std::string word;
    auto tooWide = [&] {
        // Lead bytes of U+3000 to U+9FFF: kana and ideographs break between any two.
        const bool breaksAnywhere = std::any_of(word.begin(), word.end(), [](char c) {
            // Plain char may be signed, which would make 0xE3 negative and the range test fail.
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0xE3 && byte <= 0xE9;
        });
        const bool wide = !word.empty() && !breaksAnywhere &&
                          UIText::Measurer().Measure(word, style).x > width + 0.5f;
        word.clear();
        return wide;
    };
    for (const MarkupSpan& span : spans_) {
        for (char c : span.text) {
            if (c != ' ' && c != '\n')
                word += c;
            else if (tooWide())
                return true;
        }
    }
    // The last word has no space or line break after it to trigger the test.
    return tooWide();
}

Vec2 Label::PrintedSize() {
    const TextLayout& layout = LayoutAt(lastPixelsPerUnit_);
    return {layout.width / layoutScale_, layout.height / layoutScale_};
}

UIRect Label::PrintedRect() {
    const TextLayout& layout = CurrentLayout();
    const float w = layout.width / layoutScale_;
    const float h = layout.height / layoutScale_;
    const UIRect rect = LocalRect();
    // A freely sized label has the text as its box, so no alignment shifts it. In a box 200 wide,
    // text 120 wide starts 40 in when centred and 80 in when right-aligned.
    const float box = overflow_ == Overflow::ResizeFreely ? w : rect.Width();
    float left = rect.x0;
    switch (EffectiveAlignment()) {
        case TextAlignment::Left:
            break;
        case TextAlignment::Center:
            left += (box - w) * 0.5f;
            break;
        case TextAlignment::Right:
            left += box - w;
            break;
    }
    float top = rect.y1;
    // The pivot shares out the spare height: 1 puts the text at the top, 0 at the bottom. With 100
    // of height, 40 of text and pivot 0.5, it starts 30 below the top.
    if (overflow_ == Overflow::ClampContent)
        top = rect.y1 - (rect.Height() - h) * (1.0f - Pivot().y);
    return {left, top - h, left + w, top};
}

void Label::Prepare(const Mat4& toScreen) {
    const float pixelsPerUnit = PixelsPerUnit(toScreen);
    // Returning early leaves the last layout, scale and stored size as they were, so a label
    // shrunk to nothing still reports its earlier measurements.
    tooSmall_ = DrawnFontSize() * pixelsPerUnit < 0.5f;
    if (tooSmall_)
        return;
    const TextLayout& layout = LayoutAt(pixelsPerUnit);
    if (overflow_ == Overflow::ResizeFreely) {
        StoreSize(layout.width / layoutScale_, layout.height / layoutScale_);
    } else if (overflow_ == Overflow::ResizeHeight) {
        // Only the height follows the text; storing the text's width would change the wrap width
        // of the next layout.
        StoreSize(Width(), layout.height / layoutScale_);
    }
}

void Label::Emit(const WidgetDrawContext& context) const {
    if (tooSmall_ || !cache_.valid || cache_.layout.runs.empty())
        return;
    const TextLayout& layout = cache_.layout;
    const float s = layoutScale_;
    const UIRect rect = LocalRect();
    const float blockHeight = layout.height / s;
    float top = rect.y1;
    if (overflow_ == Overflow::ClampContent) {
        top = rect.y1 - (rect.Height() - blockHeight) * (1.0f - Pivot().y);
    }
    const float left = rect.x0;

    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Text;
    const Color base = DrawColor(context.groupAlpha);
    cmd.style = StyleAt(cache_.pixelSize);
    cmd.style.stretched = ScaleMoving();
    cmd.style.color = base;
    // Lets the outline fade together with the text.
    cmd.style.outlineColor.a *= base.a;
    cmd.runs = layout.runs;
    const Color& tint = StateTint();
    for (std::size_t i = 0; i < cmd.runs.size(); ++i) {
        Color& c = cmd.runs[i].color;
        if (layout.markupColor[i]) {
            // Markup colours replace the label's own colour but still take the state tint and the
            // fade, so they dim along with the rest.
            c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * base.a};
        } else {
            c = base;
        }
    }
    // Label pixels (x right, y down, origin at the block's top-left) to screen pixels.
    const Mat4& m = context.toScreen;
    // Divides out the raster scale, leaving the small remainder of the rounding: 31.2 exact over
    // 31 stretches by about 1.006. The y column is negated because label pixels run down while
    // node units run up.
    cmd.a = m.m[0][0] / s;
    cmd.b = m.m[1][0] / s;
    cmd.c = -m.m[0][1] / s;
    cmd.d = -m.m[1][1] / s;
    cmd.tx = m.m[0][0] * left + m.m[0][1] * top + m.m[0][3];
    cmd.ty = m.m[1][0] * left + m.m[1][1] * top + m.m[1][3];
    context.out->commands.push_back(std::move(cmd));
}

// Values equal to the defaults are left out, so the numbers tested here must match the
// initialisers in Label.h, which a newly loaded label starts from.
void Label::WriteFields(FieldWriter& out) const {
    WriteWidgetFields(out);
    if (!text_.empty())
        out.Write("text", text_);
    if (fontSize_ != 24.0f)
        out.Write("size", fontSize_);
    if (bold_)
        out.Write("bold", true);
    if (outline_)
        out.Write("outline", true);
    if (outlineColor_ != Color::Black())
        out.Write("outlineColor", outlineColor_);
    if (outlineDistance_ != 1.0f)
        out.Write("outlineDistance", outlineDistance_);
    if (overflow_ != Overflow::ResizeFreely)
        WriteEnum(out, "overflow", overflow_, kOverflowNames);
    if (maxLines_ != 0)
        out.Write("maxLines", maxLines_);
    if (alignment_ != Alignment::Automatic) {
        WriteEnum(out, "alignment", alignment_, kAlignmentNames);
    }
    if (!markup_)
        out.Write("markup", false);
}

void Label::Register() {
    ComponentRegistry::Register("Label", [](ComponentFields& f) {
        auto label = std::make_unique<Label>();
        // Fields are read straight into the members without the setters; a new label has no layout
        // or parsed spans that could be stale. Out-of-range values are reported here, where the
        // setters would clamp them.
        label->ReadWidgetFields(f);
        f.Read("text", label->text_);
        f.Read("size", label->fontSize_);
        if (label->fontSize_ <= 0.0f)
            f.Fail("size", "must be above 0");
        f.Read("bold", label->bold_);
        f.Read("outline", label->outline_);
        f.Read("outlineColor", label->outlineColor_);
        f.Read("outlineDistance", label->outlineDistance_);
        ReadEnum(f, "overflow", label->overflow_, kOverflowNames);
        f.Read("maxLines", label->maxLines_);
        if (label->maxLines_ < 0)
            f.Fail("maxLines", "must be 0 or more");
        ReadEnum(f, "alignment", label->alignment_, kAlignmentNames);
        f.Read("markup", label->markup_);
        return label;
    });
}

}  // namespace eng
