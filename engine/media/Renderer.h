#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/media/DrawList.h"
#include "engine/media/Image.h"

namespace eng {

// Counters a renderer keeps so tests and benchmarks can see what a frame cost.
struct RendererStats {
    std::int64_t framesDrawn = 0;
    // Text: labels found ready in the cache, labels laid out and rasterised anew.
    std::int64_t textCacheHits = 0;
    std::int64_t textCacheMisses = 0;
    std::int64_t textCacheEntries = 0;
    std::int64_t textCacheEvictions = 0;
    // Lines rasterised ahead of the frame that first shows them (a list's upcoming text).
    std::int64_t textPreparedAhead = 0;
    // Pictures turned into renderer textures (once per asset while it lives).
    std::int64_t texturesCreated = 0;
    std::int64_t texturesCached = 0;
    // Frames drawn only where they changed, and the pixels those frames drew.
    std::int64_t partialFrames = 0;
    std::int64_t pixelsRedrawn = 0;
    // Whole frames that started from the kept picture of the commands below what changed.
    std::int64_t layerFrames = 0;
    // Pictures stretched to the size they are drawn at, and those of them stretched ahead of
    // the frame that first shows them (a list's upcoming pictures).
    std::int64_t scaledPicturesMade = 0;
    std::int64_t scaledPreparedAhead = 0;
};

// Draws one frame from draw lists: Begin, one or more Draw, End. The first Draw of a frame
// clears it to its list's clear colour.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Starts a frame of `width` x `height` pixels (the window renderer uses its drawable size).
    virtual void Begin(int width, int height) = 0;
    virtual void Draw(const DrawList& list) = 0;
    // Finishes the frame: presents it on a window, keeps it in memory off screen.
    virtual void End() = 0;

    // The last finished frame; empty when none was kept (see the implementation).
    virtual Image ReadPixels() const = 0;
    // Writes the last finished frame as PNG; false with an error log naming the file.
    virtual bool SavePng(const std::filesystem::path& path) const = 0;

    virtual RendererStats Stats() const = 0;
    // Makes `picture` ready to draw (decoded, uploaded) now, ahead of its first drawing, and
    // keeps it so while the renderer lives, whether or not an asset holds it.
    virtual void Preload(const std::shared_ptr<const TextureAsset>& picture) { (void)picture; }
    // On (where the renderer can): a frame draws again only where it differs from the last one,
    // with the same pixels a whole redraw gives. Off: every frame is drawn whole.
    virtual void SetPartialRedraw(bool on) = 0;
};

}  // namespace eng
