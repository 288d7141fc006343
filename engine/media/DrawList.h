#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class TextureAsset;

// A point on the screen in pixels: origin at the top-left, x right, y down.
using ScreenPoint = Vec2;

// A rectangle in screen pixels.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Texture coordinates 0..1, u right and v down.
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// The four corners of a quad in screen pixels, in the order top-left, top-right,
// bottom-right, bottom-left of the unrotated quad; rotation and scale are already applied.
using Quad = std::array<ScreenPoint, 4>;

struct TextStyle {
    float size = 24.0f;
    bool bold = false;
    Color color = Color::White();
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineDistance = 1.0f;
    // Laid out at `size` while a scale tween moves the label: drawn from the raster at `size`
    // stretched by the transform, so the frames of the motion share a few rasters.
    bool stretched = false;
};

// One laid-out run of text: same colour and underline, on one line.
struct TextRun {
    std::string utf8;
    // Top-left of the run's line box in the label's own pixel space (before `transform`).
    Vec2 origin;
    Color color = Color::White();
    bool underline = false;
};

// What the UI asks the renderer to draw in one frame, back to front.
struct DrawCommand {
    enum class Type { Image, Fill, Text, PushClip, PopClip };
    Type type = Type::Fill;

    // Image and Fill: the quad. Image: the picture and its part.
    Quad quad{};
    std::shared_ptr<const TextureAsset> texture;
    UvRect uv;
    // Multiplied into the picture, or the fill colour (alpha includes panel alpha).
    Color color = Color::White();

    // Text: the runs, their common style and the transform from label pixels to the screen
    // (2D affine: x' = a*x + c*y + tx, y' = b*x + d*y + ty).
    std::vector<TextRun> runs;
    TextStyle style;
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // PushClip: the clip rectangle, intersected with the current one.
    ScreenRect clip;
};

struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawCommand> commands;
    // Text and picture commands drawn nowhere this frame that may show soon (a screen laid out
    // while faded out, about to fade in): a renderer may rasterise the text and stretch the
    // pictures ahead, within a budget, so that the frame that shows them only copies them.
    // They change no pixel.
    std::vector<DrawCommand> upcoming;

    void Clear() {
        commands.clear();
        upcoming.clear();
    }
};

// Whether two commands draw the same pixels (same pictures, geometry, colours, texts).
bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b);
bool SameDrawList(const DrawList& a, const DrawList& b);
// Equal for commands SameDrawCommand finds the same.
std::size_t HashDrawCommand(const DrawCommand& command);

// Measures text for layout; the font system implements it, tests use a fixed-width fake.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Width and height in pixels of one line of `utf8` in `style`.
    virtual Vec2 Measure(const std::string& utf8, const TextStyle& style) = 0;
    // Distance between two lines' tops.
    virtual float LineHeight(const TextStyle& style) = 0;
};

}  // namespace eng
