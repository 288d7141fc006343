#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/media/DamageRegion.h"
#include "engine/media/DrawList.h"

// Pixel arithmetic the SDL renderer shares between planning a frame and drawing it.
namespace eng {

inline Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// A clip rectangle in whole pixels, rounded as the clip is applied.
inline PixelRect ToPixelRect(const ScreenRect& r) {
    const auto round = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f)));
    };
    const int x0 = round(r.x);
    const int y0 = round(r.y);
    const int x1 = std::max(x0, round(r.x + r.width));
    const int y1 = std::max(y0, round(r.y + r.height));
    return {x0, y0, x1, y1};
}

// Every pixel a quad's drawing may touch, with a pixel to spare for rounding and filtering.
inline PixelRect CoveredPixels(const Quad& q) {
    constexpr float kFar = 1.0e7f;
    float x0 = q[0].x, y0 = q[0].y, x1 = q[0].x, y1 = q[0].y;
    for (const ScreenPoint& p : q) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {-static_cast<int>(kFar), -static_cast<int>(kFar), static_cast<int>(kFar),
                    static_cast<int>(kFar)};
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const auto clampTo = [&](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    return {clampTo(std::floor(x0)) - 1, clampTo(std::floor(y0)) - 1, clampTo(std::ceil(x1)) + 2,
            clampTo(std::ceil(y1)) + 2};
}

inline Quad RectQuad(const SDL_Rect& r) {
    const auto x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const auto x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    return {ScreenPoint{x0, y0}, ScreenPoint{x1, y0}, ScreenPoint{x1, y1}, ScreenPoint{x0, y1}};
}

inline bool IsAxisAligned(const Quad& q) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
           q[1].x > q[0].x && q[3].y > q[0].y;
}

// A quad whose far corner is where its two edges from the first lead: what an affine transform
// of a rectangle gives.
inline bool IsParallelogram(const Quad& q) {
    const double farX = double{q[1].x} + q[3].x - q[0].x;
    const double farY = double{q[1].y} + q[3].y - q[0].y;
    return std::isfinite(farX) && std::isfinite(farY) && std::fabs(farX - q[2].x) <= 0.01 &&
           std::fabs(farY - q[2].y) <= 0.01;
}

// The part of a `width` x `height` texture that `uv` names.
inline SDL_Rect SourcePixels(const UvRect& uv, int width, int height) {
    return {static_cast<int>(std::lround(uv.u0 * width)),
            static_cast<int>(std::lround(uv.v0 * height)),
            static_cast<int>(std::lround((uv.u1 - uv.u0) * width)),
            static_cast<int>(std::lround((uv.v1 - uv.v0) * height))};
}

// An upright quad exactly as large as its source: a plain copy, pixel for pixel.
inline bool IsUnscaledCopy(const Quad& q, const UvRect& uv, int width, int height) {
    if (!IsAxisAligned(q))
        return false;
    const SDL_Rect src = SourcePixels(uv, width, height);
    return q[1].x - q[0].x == static_cast<float>(src.w) &&
           q[3].y - q[0].y == static_cast<float>(src.h);
}

// A picture's pixel tinted by a colour, as SDL's blitters tint: each channel times the tint
// over 255, rounded down.
inline SDL_Color ModulateColor(SDL_Color pixel, SDL_Color tint) {
    const auto mul = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
    return {mul(pixel.r, tint.r), mul(pixel.g, tint.g), mul(pixel.b, tint.b), mul(pixel.a, tint.a)};
}

// The 32-bit format with alpha the renderer takes without converting, else ARGB8888.
inline Uint32 NativeTextureFormat(const SDL_RendererInfo& info) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_ABGR8888)
            return f;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

// Where a text command's runs land: rasterised at the height the text has on screen (a
// stretched label at its laid-out size), so scaled labels stay crisp, and placed by the
// command's transform. A label squeezed sideways (a card turning over) keeps its raster and is
// stretched: every step of the turn would otherwise rasterise the text anew at another size.
struct TextPlacement {
    explicit TextPlacement(const DrawCommand& command) : command_(command) {
        const float det = command.a * command.d - command.b * command.c;
        const float scale = std::hypot(command.c, command.d);
        const TextStyle& style = command.style;
        if (!(style.size > 0.0f) || !(std::fabs(det) > 0.0f) || !(scale > 0.0f) ||
            !std::isfinite(style.size * scale))
            return;
        const float rasterScale = style.stretched ? 1.0f : scale;
        pixels = std::clamp(static_cast<int>(std::lround(style.size * rasterScale)), 1, 1024);
        toLabel = style.size / static_cast<float>(pixels);
        outline = style.outline ? std::max(1, static_cast<int>(std::lround(std::min(
                                                  style.outlineDistance / toLabel, 1024.0f))))
                                : 0;
        valid_ = true;
    }
    bool Valid() const { return valid_; }

    Quad QuadFor(const TextRun& run, int left, int lineTop, int width, int height) const {
        const float x0 = run.origin.x - left * toLabel;
        const float y0 = run.origin.y - lineTop * toLabel;
        const float x1 = x0 + width * toLabel;
        const float y1 = y0 + height * toLabel;
        return {ToScreen(x0, y0), ToScreen(x1, y0), ToScreen(x1, y1), ToScreen(x0, y1)};
    }

    int pixels = 0;
    float toLabel = 1.0f;
    int outline = 0;

  private:
    ScreenPoint ToScreen(float x, float y) const {
        return {command_.a * x + command_.c * y + command_.tx,
                command_.b * x + command_.d * y + command_.ty};
    }
    const DrawCommand& command_;
    bool valid_ = false;
};

}  // namespace eng
