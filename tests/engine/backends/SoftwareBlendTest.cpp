/*
 * Holds the blend routines to the exact bytes SDL produces for the same draw. The comparisons with
 * SDL start from two equal frames, give one to the routine and the other to SDL, and compare the
 * whole pixel memory, so a stray write outside the clip fails as surely as a wrong colour.
 * BlendMapped is held to the plain blends, to the source pixels and to its own unclipped result
 * instead. A routine answers true when it has drawn; the refusal tests expect false together with
 * an untouched frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backends/sdl/SdlHandles.h"
#include "engine/backends/sdl/SoftwareRendererBlend.h"

namespace eng {
namespace {

// Each test runs with the widest rows the processor has, then with four-pixel rows.
class SoftwareBlend : public ::testing::TestWithParam<bool> {
  protected:
    // The switch is a free function, so its setting outlives the fixture. The destructor puts the
    // widest rows back for whatever test comes next, also after an ASSERT has left the test body
    // early.
    SoftwareBlend() { UseNarrowBlendRows(GetParam()); }
    ~SoftwareBlend() override { UseNarrowBlendRows(false); }
};

INSTANTIATE_TEST_SUITE_P(Rows, SoftwareBlend, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "Narrow" : "Widest"; });

// Stores the whole 32-bit state of a linear congruential sequence as a pixel, so alpha varies like
// the colours. The arithmetic wraps modulo 2^32; seed 1 gives 1015568748 as the first pixel. Equal
// size, format and seed give equal pixels, which is how the tests get two identical frames.
sdl::SurfacePtr Noise(int w, int h, Uint32 format, std::uint32_t seed) {
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
    return surface;
}

// The fast tinted blend against SDL's own blitter on the same pixels: every byte the same,
// over many source, frame and tint values, inside a clip and off the frame's edges.
TEST_P(SoftwareBlend, TintedBlendMatchesSdlsBlitter) {
    struct Case {
        const char* name;
        Uint32 format;
        SDL_Color tint;
        SDL_Rect part;
        SDL_Point at;
        SDL_Rect clip;
    };
    // The 80 x 60 frame and the clips cut the parts differently. The text lands at x -7 under a
    // clip from x 2, so 9 columns fall away and the first source column drawn is 3 + 9 = 12. The
    // last case fits whole, with rows of 7 pixels that do not divide into fours.
    const Case cases[] = {
        {"faded picture",
         SDL_PIXELFORMAT_RGBA32,
         {255, 255, 255, 128},
         {0, 0, 67, 41},
         {5, 3},
         {0, 0, 80, 60}},
        {"tinted text",
         SDL_PIXELFORMAT_ARGB8888,
         {255, 210, 0, 255},
         {3, 2, 50, 30},
         {-7, 40},
         {2, 1, 70, 50}},
        {"tinted and faded",
         SDL_PIXELFORMAT_RGBA32,
         {10, 200, 90, 31},
         {0, 0, 64, 64},
         {30, 20},
         {0, 0, 80, 60}},
        {"opaque backdrop fading",
         SDL_PIXELFORMAT_ARGB8888,
         {255, 255, 255, 1},
         {0, 0, 80, 60},
         {0, 0},
         {13, 17, 9, 33}},
        {"odd widths",
         SDL_PIXELFORMAT_RGBA32,
         {77, 255, 255, 254},
         {1, 1, 7, 5},
         {71, 55},
         {0, 0, 80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sdl::SurfacePtr src = Noise(80, 64, c.format, 7);
        const sdl::SurfacePtr fast = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 11);
        const sdl::SurfacePtr sdl = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 11);
        // The routine takes the tint as an argument, whereas SDL takes it from the colour and
        // alpha modulation set on the source surface below.
        ASSERT_TRUE(BlendTinted(*src, c.part, *fast, c.at.x, c.at.y, c.clip, c.tint));
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src.get(), c.tint.r, c.tint.g, c.tint.b);
        SDL_SetSurfaceAlphaMod(src.get(), c.tint.a);
        SDL_SetClipRect(sdl.get(), &c.clip);
        SDL_Rect to{c.at.x, c.at.y, c.part.w, c.part.h};
        SDL_Rect part = c.part;
        ASSERT_EQ(SDL_BlitSurface(src.get(), &part, sdl.get(), &to), 0);
        EXPECT_EQ(std::memcmp(fast->pixels, sdl->pixels, 60 * fast->pitch), 0);
    }
}

// Untinted RGBA pictures: every source value and alpha over many frame values, then noise in a
// clip, against SDL's blitter.
TEST_P(SoftwareBlend, UntintedBlendMatchesSdlsBlitter) {
    const sdl::SurfacePtr grid(
        SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Red runs with x and alpha with y, so every pair of the two occurs once. Blue also
            // reaches each value once, because 7 is odd: x 100 gives 700 & 255 = 188. Indexing by
            // y * 256 relies on rows without padding.
            reinterpret_cast<Uint32*>(grid->pixels)[y * 256 + x] =
                SDL_MapRGBA(grid->format, x, 255 - x, (x * 7) & 255, y);
        }
    }
    const SDL_Rect all{0, 0, 256, 256};
    for (int value = 0; value < 256; value += 15) {
        const sdl::SurfacePtr fast(
            SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(fast.get(), nullptr,
                     SDL_MapRGBA(fast->format, value, 255 - value, value, value));
        // Copies the flat frame before the blend below draws on it; taken later, the copy would
        // already hold the result it is compared with.
        const sdl::SurfacePtr sdl(
            SDL_ConvertSurfaceFormat(fast.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        ASSERT_TRUE(BlendUntinted(*grid, all, *fast, 0, 0, all));
        SDL_SetSurfaceBlendMode(grid.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect part = all;
        SDL_Rect to = all;
        SDL_BlitSurface(grid.get(), &part, sdl.get(), &to);
        ASSERT_EQ(std::memcmp(fast->pixels, sdl->pixels, 256 * fast->pitch), 0) << value;
    }
    const sdl::SurfacePtr src = Noise(80, 64, SDL_PIXELFORMAT_RGBA32, 3);
    const sdl::SurfacePtr fast = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 4);
    const sdl::SurfacePtr sdl = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 4);
    const SDL_Rect part{2, 3, 61, 45};
    const SDL_Rect clip{5, 2, 60, 50};
    // The part covers x -3 to 57 and the clip starts at 5, so 8 columns are skipped and the first
    // source pixel drawn is (10, 3). The clip ends at row 51 and cuts the last two rows.
    ASSERT_TRUE(BlendUntinted(*src, part, *fast, -3, 9, clip));
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(sdl.get(), &clip);
    SDL_Rect from = part;
    SDL_Rect to{-3, 9, part.w, part.h};
    SDL_BlitSurface(src.get(), &from, sdl.get(), &to);
    EXPECT_EQ(std::memcmp(fast->pixels, sdl->pixels, 60 * fast->pitch), 0);
}

// The fast blended fill against SDL's software renderer filling the same rectangles.
TEST_P(SoftwareBlend, BlendedFillMatchesSdlsRenderer) {
    struct Case {
        SDL_FRect rect;
        SDL_Color color;
    };
    const Case cases[] = {
        {{0, 0, 80, 60}, {0, 0, 0, 140}},
        {{10.7f, 3.2f, 33.9f, 20.5f}, {255, 200, 10, 1}},
        {{-5, 50, 200, 30}, {12, 34, 56, 254}},
        {{40.5f, 40.5f, 0.4f, 0.6f}, {255, 255, 255, 128}},
    };
    const SDL_Rect clip{3, 4, 70, 50};
    for (const Case& c : cases) {
        const sdl::SurfacePtr fast = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 5);
        const sdl::SurfacePtr sdl = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 5);
        // Truncates position and size and keeps at least one pixel each way, as SDL's software
        // renderer does. A 33.9 x 20.5 rectangle at (10.7, 3.2) becomes 33 x 20 at (10, 3), and
        // the 0.4 x 0.6 one becomes a single pixel at (40, 40).
        const SDL_Rect whole{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y),
                             std::max(static_cast<int>(c.rect.w), 1),
                             std::max(static_cast<int>(c.rect.h), 1)};
        ASSERT_TRUE(BlendFill(*fast, whole, clip, c.color));
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.get());
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer, &c.rect);
        // SDL may queue draw commands; presenting carries them out, so the fill is in the surface
        // before the bytes are compared.
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        EXPECT_EQ(std::memcmp(fast->pixels, sdl->pixels, 60 * fast->pitch), 0)
            << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
}

// A tinted source with wholly clear and wholly opaque stretches, as text lines have.
TEST_P(SoftwareBlend, TintedBlendOfClearAndOpaqueStretches) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        const sdl::SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, format));
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Works in 8 x 8 blocks: clear where block column and row add up to a multiple of
                // 3, otherwise opaque in odd columns and a ramp in even ones. Along row 0, x 0 to
                // 7 is clear, 8 to 15 opaque, 16 to 23 rises from 64 to 92, and 24 is clear again.
                const Uint8 alpha = (x / 8 + y / 8) % 3 == 0 ? 0 : ((x / 8) % 2 ? 255 : x * 4);
                reinterpret_cast<Uint32*>(src->pixels)[y * 64 + x] =
                    SDL_MapRGBA(src->format, x * 4, y * 4, 255 - x, alpha);
            }
        }
        const sdl::SurfacePtr fast = Noise(64, 64, SDL_PIXELFORMAT_ARGB8888, 9);
        const sdl::SurfacePtr sdl = Noise(64, 64, SDL_PIXELFORMAT_ARGB8888, 9);
        const SDL_Rect all{0, 0, 64, 64};
        // Alpha 230 fades the opaque blocks too, so they still have to be blended and cannot be
        // copied.
        const SDL_Color tint{255, 200, 0, 230};
        ASSERT_TRUE(BlendTinted(*src, all, *fast, 0, 0, all, tint));
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src.get(), tint.r, tint.g, tint.b);
        SDL_SetSurfaceAlphaMod(src.get(), tint.a);
        SDL_Rect from = all;
        SDL_Rect to = all;
        SDL_BlitSurface(src.get(), &from, sdl.get(), &to);
        EXPECT_EQ(std::memcmp(fast->pixels, sdl->pixels, 64 * fast->pitch), 0);
    }
}

// A refusal has to leave the frame as it was, so that SDL can draw the same picture on it; after
// half a blend, those pixels would be blended twice.
TEST_P(SoftwareBlend, LeavesWhatItCannotMatchToSdl) {
    const sdl::SurfacePtr src = Noise(8, 8, SDL_PIXELFORMAT_RGBA32, 1);
    const sdl::SurfacePtr other = Noise(8, 8, SDL_PIXELFORMAT_BGR888, 1);
    const sdl::SurfacePtr frame = Noise(8, 8, SDL_PIXELFORMAT_ARGB8888, 2);
    const std::vector<std::uint8_t> before(static_cast<std::uint8_t*>(frame->pixels),
                                           static_cast<std::uint8_t*>(frame->pixels) + 8 * 32);
    const SDL_Rect all{0, 0, 8, 8};
    // Untinted, SDL blends with another rounding; other formats are SDL's too.
    EXPECT_FALSE(BlendTinted(*src, all, *frame, 0, 0, all, SDL_Color{255, 255, 255, 255}));
    // This tint is a real one, so that the source format is the reason for the refusal.
    EXPECT_FALSE(BlendTinted(*other, all, *frame, 0, 0, all, SDL_Color{255, 0, 255, 100}));
    EXPECT_EQ(std::memcmp(frame->pixels, before.data(), before.size()), 0);
}

// Mapped onto its own rectangle a part lands as the plain copy does: the same blend, pixel for
// pixel, for every way of drawing it.
TEST_P(SoftwareBlend, MappedOntoItsOwnRectangleIsTheCopy) {
    struct Case {
        const char* name;
        Uint32 format;
        SDL_Color tint;
    };
    const Case cases[] = {
        {"tinted picture", SDL_PIXELFORMAT_RGBA32, {200, 90, 255, 140}},
        {"untinted picture", SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 255}},
        {"tinted text", SDL_PIXELFORMAT_ARGB8888, {255, 210, 0, 255}},
    };
    const SDL_Rect part{3, 2, 41, 29};
    const SDL_Rect clip{4, 1, 60, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sdl::SurfacePtr src = Noise(64, 48, c.format, 21);
        const sdl::SurfacePtr mapped = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 5);
        const sdl::SurfacePtr copied = Noise(80, 60, SDL_PIXELFORMAT_ARGB8888, 5);
        // Corners run from the part's top left to top right, bottom right and bottom left. The
        // part's 41 x 29 pixels from (-2, 7) end at (39, 36), so the quad neither scales nor turns
        // it.
        const SDL_FPoint quad[4] = {{-2, 7}, {39, 7}, {39, 36}, {-2, 36}};
        ASSERT_TRUE(BlendMapped(*src, part, quad, *mapped, clip, c.tint, false));
        // BlendTinted refuses white at full alpha, as the test above checks, so the untinted case
        // is compared with BlendUntinted.
        const bool white = c.tint.r == 255 && c.tint.g == 255 && c.tint.b == 255 && c.tint.a == 255;
        ASSERT_TRUE(white ? BlendUntinted(*src, part, *copied, -2, 7, clip)
                          : BlendTinted(*src, part, *copied, -2, 7, clip, c.tint));
        EXPECT_EQ(std::memcmp(mapped->pixels, copied->pixels, 60 * mapped->pitch), 0);
    }
}

// Turned half a turn the part is drawn upside down; a quarter turn with a stretch samples the
// nearest pixel; a clip takes exactly its share of the whole draw.
TEST_P(SoftwareBlend, MappedTurnsSamplesAndClipsExactly) {
    const sdl::SurfacePtr src = Noise(8, 6, SDL_PIXELFORMAT_ARGB8888, 3);
    const auto at = [](const sdl::SurfacePtr& s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                               y * s->pitch)[x];
    };
    const SDL_Rect all{0, 0, 8, 6};
    const SDL_Rect frame{0, 0, 40, 40};
    const SDL_Color plain{255, 255, 255, 255};

    const sdl::SurfacePtr upsideDown = Noise(40, 40, SDL_PIXELFORMAT_ARGB8888, 1);
    // The part's top left corner sits at the bottom right of the area: source (0, 0) shows at
    // frame (17, 15), and (7, 5) at (10, 10).
    const SDL_FPoint turned[4] = {{18, 16}, {10, 16}, {10, 10}, {18, 10}};
    // With the last argument true, source pixels replace the frame's, noisy alpha included, so raw
    // values can be compared; with false they are blended.
    ASSERT_TRUE(BlendMapped(*src, all, turned, *upsideDown, frame, plain, true));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(upsideDown, 17 - x, 15 - y), at(src, x, y)) << x << "," << y;

    // A quarter turn, twice as large: frame (20 + 2v .. , 4 + 2u) shows source (u, v).
    const sdl::SurfacePtr quarter = Noise(40, 40, SDL_PIXELFORMAT_ARGB8888, 1);
    // Source x runs down from frame y 4 and source y runs left from frame x 32, two pixels a step:
    // source (1, 2) covers frame x 26 and 27, y 6 and 7.
    const SDL_FPoint sideways[4] = {{32, 4}, {32, 20}, {20, 20}, {20, 4}};
    ASSERT_TRUE(BlendMapped(*src, all, sideways, *quarter, frame, plain, true));
    for (int v = 0; v < 6; ++v)
        for (int u = 0; u < 8; ++u)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(at(quarter, 31 - 2 * v - dx, 4 + 2 * u + dy), at(src, u, v))
                        << u << "," << v;

    // Turned by an odd angle, over a clip: inside it every pixel as the whole draw, outside none.
    const SDL_FPoint tilted[4] = {{12.3f, 3.1f}, {33.2f, 11.7f}, {26.7f, 27.6f}, {5.8f, 19.0f}};
    const SDL_Color tint{90, 255, 160, 200};
    const sdl::SurfacePtr whole = Noise(40, 40, SDL_PIXELFORMAT_ARGB8888, 8);
    const sdl::SurfacePtr cut = Noise(40, 40, SDL_PIXELFORMAT_ARGB8888, 8);
    const sdl::SurfacePtr untouched = Noise(40, 40, SDL_PIXELFORMAT_ARGB8888, 8);
    const SDL_Rect clip{17, 9, 9, 13};
    ASSERT_TRUE(BlendMapped(*src, all, tilted, *whole, frame, tint, false));
    ASSERT_TRUE(BlendMapped(*src, all, tilted, *cut, clip, tint, false));
    int changed = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside =
                x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            ASSERT_EQ(at(cut, x, y), inside ? at(whole, x, y) : at(untouched, x, y))
                << x << "," << y;
            // The quad's sides are (20.9, 8.6) and (-6.5, 15.9), so its area is 20.9 * 15.9 + 8.6
            // * 6.5 = 388.2. The tolerance leaves room for edge pixels and for blends that happen
            // to give the old value.
            changed += at(whole, x, y) != at(untouched, x, y);
        }
    }
    // About the quad's area of 388 pixels: what lies inside it, not its bounding box's corners.
    EXPECT_NEAR(changed, 388, 30);
    // This pixel lies in the bounding box, which starts at (5.8, 3.1), but outside the slanted
    // sides.
    EXPECT_EQ(at(whole, 6, 4), at(untouched, 6, 4));
}

// The calls are refused for different reasons: the kite's third corner is at (14, 14) where a
// parallelogram needs (10, 10); BGR888 is not a source format the routine takes; and the last part
// runs to 4 + 8 = 12 in a source 8 wide.
TEST_P(SoftwareBlend, MappedLeavesOtherShapesAndFormatsToSdl) {
    const sdl::SurfacePtr src = Noise(8, 8, SDL_PIXELFORMAT_RGBA32, 1);
    const sdl::SurfacePtr other = Noise(8, 8, SDL_PIXELFORMAT_BGR888, 1);
    const sdl::SurfacePtr frame = Noise(16, 16, SDL_PIXELFORMAT_ARGB8888, 2);
    const std::vector<std::uint8_t> before(static_cast<std::uint8_t*>(frame->pixels),
                                           static_cast<std::uint8_t*>(frame->pixels) + 16 * 64);
    const SDL_Rect all{0, 0, 8, 8};
    const SDL_Rect clip{0, 0, 16, 16};
    const SDL_Color tint{255, 255, 255, 255};
    const SDL_FPoint square[4] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
    const SDL_FPoint kite[4] = {{2, 2}, {10, 2}, {14, 14}, {2, 10}};
    EXPECT_FALSE(BlendMapped(*src, all, kite, *frame, clip, tint, false));
    EXPECT_FALSE(BlendMapped(*other, all, square, *frame, clip, tint, false));
    EXPECT_FALSE(BlendMapped(*src, SDL_Rect{4, 4, 8, 8}, square, *frame, clip, tint, false));
    EXPECT_EQ(std::memcmp(frame->pixels, before.data(), before.size()), 0);
}

}  // namespace
}  // namespace eng
