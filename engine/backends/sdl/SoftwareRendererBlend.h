#pragma once

#include <SDL.h>

namespace eng {

// Blends the `part` of `src` onto `dst` with its top-left at (x, y), inside `clip`, tinted by
// `tint`, with the arithmetic SDL's software blitter uses for a tinted, blended copy: each
// channel times the tint over 255, colour times alpha over 255, then
// out = src + (255 - alpha) * dst / 255, every division rounded down. Only for a `src` in
// RGBA32 or ARGB8888 onto an ARGB8888 `dst`, and a tint other than opaque white (SDL blends an
// untinted copy another way); false, having drawn nothing, otherwise.
bool BlendTinted(const SDL_Surface& src, const SDL_Rect& part, SDL_Surface& dst, int x, int y,
                 const SDL_Rect& clip, SDL_Color tint);

// The same for an untinted RGBA32 `src`, with the arithmetic SDL uses there: a pixel of alpha
// 0 leaves the frame as it is, one of alpha 255 replaces it, any other gives
// colour = (src * alpha + dst * (256 - alpha)) / 256 and alpha + dst alpha * (255 - alpha) / 256,
// rounded down. False, having drawn nothing, for another source format.
bool BlendUntinted(const SDL_Surface& src, const SDL_Rect& part, SDL_Surface& dst, int x, int y,
                   const SDL_Rect& clip);

// Blends `color` over `rect` of an ARGB8888 `dst` inside `clip`, as SDL's blended fill does:
// the colour times its alpha over 255, then out = colour + (255 - alpha) * dst / 255. False,
// having drawn nothing, for another frame format.
bool BlendFill(SDL_Surface& dst, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color);

// Draws `part` of `src` onto the parallelogram `quad` of an ARGB8888 `dst` inside `clip`
// (corners in pixels: the part's top-left, top-right, bottom-right, bottom-left). Each frame
// pixel whose centre lies inside takes the nearest source pixel, tinted and blended as
// BlendTinted does (as BlendUntinted for an untinted RGBA32 source, copied when `opaque` and
// unfaded). A pixel's value does not depend on the clip, so a clipped draw is part of the whole
// one. False, having drawn nothing, for another format or a quad that is no parallelogram.
bool BlendMapped(const SDL_Surface& src, const SDL_Rect& part, const SDL_FPoint quad[4],
                 SDL_Surface& dst, const SDL_Rect& clip, SDL_Color tint, bool opaque);

// Where the processor has AVX2 the blends run eight pixels at a time; true makes them run four
// at a time anyway (so tests check both ways).
void UseNarrowBlendRows(bool narrow);

}  // namespace eng
