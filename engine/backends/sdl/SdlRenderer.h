#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/RendererChoice.h"
#include "engine/backends/sdl/SdlHandles.h"
#include "engine/media/DamageRegion.h"
#include "engine/media/LruCache.h"
#include "engine/media/Renderer.h"

namespace eng {

class Fonts;

// A Renderer on an SDL_Renderer: a window's (accelerated, else software) or SDL's software
// renderer on a picture in memory. Pictures become textures in the renderer's own pixel format
// once per picture; text lines are rasterised once per text, size and face choice and kept in a
// bounded cache. In memory, a frame draws again only the rectangles where it differs from the
// last one (SetPartialRedraw).
class SdlRenderer final : public Renderer {
  public:
    // Throws std::runtime_error when no renderer can be made for the window. Software is
    // SDL's software renderer on the window's surface whatever SDL_RENDER_DRIVER names.
    static std::unique_ptr<SdlRenderer> ForWindow(
        SDL_Window* window, Fonts* fonts, WindowRenderer kind = WindowRenderer::Accelerated);
    // Draws into memory; the frame size follows Begin.
    static std::unique_ptr<SdlRenderer> InMemory(Fonts* fonts);
    ~SdlRenderer() override;

    void Begin(int width, int height) override;
    void Draw(const DrawList& list) override;
    void End() override;
    // In memory: the last frame. On a window: the last frame when SetKeepLastFrame(true)
    // was set before it, else empty (a window's back buffer is gone once presented).
    Image ReadPixels() const override;
    bool SavePng(const std::filesystem::path& path) const override;
    RendererStats Stats() const override;
    void SetPartialRedraw(bool on) override { partialRedraw_ = on; }
    void Preload(const std::shared_ptr<const TextureAsset>& picture) override;

    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // Drops every cached texture (e.g. after the language changed the faces).
    void ClearCaches();
    const std::string& BackendName() const { return backendName_; }
    // The size in pixels frames are drawn at (a window's drawable size).
    void OutputSize(int& width, int& height) const;

  private:
    struct PictureTexture {
        std::weak_ptr<const TextureAsset> asset;
        sdl::TexturePtr texture;
        int width = 0;
        int height = 0;
        std::int64_t lastUsedFrame = 0;
        std::size_t bytes = 0;
        bool failed = false;
        // No transparent pixel: drawn unfaded it needs no blending, which is most of a software
        // frame's cost for full-screen backdrops.
        bool opaque = false;
        // Every pixel alike (shades, flat panels): drawn as a fill of that colour.
        bool uniform = false;
        SDL_Color uniformColor{};
        // Made ready ahead of its first drawing: kept even while no asset holds it.
        bool preloaded = false;
        // Told apart from a picture that later takes the same address.
        std::uint64_t serial = 0;
        // The pixels in the texture's format: in memory, what copies are made from (the
        // texture is then made only for a turned quad); on a window, made for scaled copies.
        sdl::SurfacePtr source;
    };
    // A picture's part stretched to the size it is drawn at.
    struct ScaledKey {
        std::uint64_t serial;
        int x, y, w, h;
        int width, height;
        friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    // In memory a surface, on a window a texture.
    struct ScaledPixels {
        sdl::SurfacePtr surface;
        sdl::TexturePtr texture;
    };
    struct TextKey {
        std::string utf8;
        int pixels;
        bool bold;
        bool underline;
        int outline;
        std::uint64_t generation;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextTexture {
        // In memory the surfaces are drawn from, the textures made only for a scaled or
        // turned line; on a window only the textures.
        sdl::SurfacePtr fillPixels;
        sdl::SurfacePtr outlinePixels;
        sdl::TexturePtr fill;
        sdl::TexturePtr outline;
        int width = 0;
        int height = 0;
        int left = 0;
        int lineTop = 0;
    };
    // What one command of the frame covers, found before anything is drawn.
    struct Planned {
        bool drawn = false;
        // Turned, or scaled text, through SDL: its result inside a clip depends on where the
        // clip cuts, so such a command is only ever drawn again whole.
        bool wholeOnly = false;
        // In memory, turned (or, for text, scaled) and drawn by our own sampler, whose pixels
        // do not depend on the clip.
        bool mapped = false;
        // An upright picture drawn at another size than its own.
        bool scaled = false;
        PixelRect clip;
        PixelRect bounds;
        // Where the command sets every pixel whatever lies beneath (an opaque upright fill).
        PixelRect hides;
        PictureTexture* picture = nullptr;
        std::size_t hash = 0;
    };

    SdlRenderer(SDL_Window* window, Fonts* fonts);
    void MakeInMemoryTarget(int width, int height);
    void PlanFrame();
    void PlanText(const DrawCommand& command, Planned& planned);
    // The rectangles that differ from the last frame; false when the whole frame is to be drawn.
    bool FindDamage(DamageRegion& damage);
    // The same for the last frame's first `before` commands against this frame's first `after`.
    void FindDamageBelow(DamageRegion& damage, std::size_t before, std::size_t after) const;
    // How many of this frame's first commands are the last frame's, unchanged.
    std::size_t UnchangedPrefix() const;
    void DrawWholeFrame(bool layerUsable);
    void DrawFrameWithin(const PixelRect& area);
    void DrawFrameWithin(const PixelRect& area, std::size_t to);
    // The kept layer brought up to this frame's commands below the topmost full-screen one,
    // drawing only where they changed; false when that would not pay (`belowCoverMoved` when
    // most of what lies below the cover changed).
    bool DrawFromLayerBelowCover(bool& belowCoverMoved);
    // Whether most of what lies below this frame's topmost full-screen command (`cover`)
    // differs from what lay below the last frame's.
    bool MostBelowCoverChanged(std::size_t cover) const;
    // The index of the last drawn command covering the whole frame, or 0.
    std::size_t TopFullScreenCommand() const;
    void ClearWithin(const PixelRect& area, bool clearWithFill);
    void DrawCommandsWithin(const PixelRect& area, std::size_t from, std::size_t to);
    // The last command before `to` that hides all of `area`, or 0 when none does.
    std::size_t FirstSeenWithin(const PixelRect& area, std::size_t to) const;
    void DrawPlanned(const DrawCommand& command, const Planned& planned);
    void SetClip(const PixelRect& clip);
    // The uploaded picture, or null when it cannot be drawn.
    PictureTexture* PictureFor(const std::shared_ptr<const TextureAsset>& asset);
    void Upload(PictureTexture& entry, const TextureAsset& asset);
    TextTexture* TextFor(const TextRun& run, const TextStyle& style, int pixels, int outline,
                         bool planning);
    void DrawQuad(SDL_Texture* texture, const Quad& quad, const UvRect& uv, Color color,
                  bool opaque = false);
    // Stretches the part once per size, then copies it pixel for pixel, so that a copy cut by a
    // clip gives the same pixels as the whole copy. Null when it cannot be made.
    ScaledPixels* ScaledPicture(PictureTexture& picture, const TextureAsset& asset,
                                const SDL_Rect& part, int width, int height);
    // The picture's texture, made from its pixels on first need (in memory, a turned quad).
    SDL_Texture* TextureOf(PictureTexture& picture);
    SDL_Texture* TextureOf(sdl::TexturePtr& texture, SDL_Surface* pixels);
    // In memory: copies `part` of `pixels` with its top-left at `at`, tinted, straight into the
    // frame (SDL's blitter, or the same arithmetic faster for a tinted blend).
    void CopyPixels(SDL_Surface* pixels, SDL_Rect part, SDL_Point at, SDL_Color tint, bool opaque);
    // Runs what the SDL renderer has queued, before the frame is written directly.
    void FlushQueued();
    void DrawScaled(PictureTexture& picture, const DrawCommand& command);
    void DrawUnscaled(PictureTexture& picture, const DrawCommand& command);
    // A text line's surface in the format a texture made from it would have.
    sdl::SurfacePtr InTextFormat(sdl::SurfacePtr line);
    // An upright fill, blended unless opaque.
    void FillRect(const SDL_FRect& rect, SDL_Color color);
    void DrawUniform(const PictureTexture& picture, const Quad& quad, Color color);
    // In memory: `part` of `pixels` onto a turned or scaled quad (BlendMapped); false when it
    // cannot be drawn so.
    bool DrawMapped(SDL_Surface* pixels, const SDL_Rect& part, const Quad& quad, SDL_Color tint,
                    bool opaque);
    bool CanMap(const SDL_Surface* pixels, const Quad& quad) const;
    void DrawText(const DrawCommand& command);
    // In memory: a text line copied (at about its own size) or mapped onto its quad, clipped
    // cleanly either way; false when it must go through SDL.
    bool DrawTextInMemory(const TextTexture& text, const Quad& quad, SDL_Color fill,
                          SDL_Color edge);
    bool CanDrawTextInMemory(const TextTexture& text, const Quad& quad) const;
    void SweepPictures();
    // Rasterises the frame's upcoming text and stretches its upcoming pictures into the caches
    // while the frame's budget lasts.
    void PrepareUpcoming();
    // Rasterises the command's lines not yet kept until `spent` says the frame has had its
    // time; false when it stopped there.
    bool PrepareText(const DrawCommand& command, const std::function<bool()>& spent);
    // True when it stretched a copy now; `spent` tells whether the budget is used up.
    bool PrepareScaled(const DrawCommand& command, const std::function<bool()>& spent);
    bool HasText(const TextRun& run, const TextStyle& style, int pixels, int outline);

    SDL_Window* window_ = nullptr;
    Fonts* fonts_ = nullptr;
    sdl::SurfacePtr target_;
    sdl::RendererPtr renderer_;
    std::string backendName_;
    // Opaque pictures are uploaded in the target's format, so copying them converts nothing;
    // pictures with transparent pixels in blendedFormat_.
    Uint32 textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    Uint32 blendedFormat_ = SDL_PIXELFORMAT_ARGB8888;

    // Pictures by file and content, kept a while after their asset goes so that a picture
    // loaded again finds its texture; and the live assets seen, for the lookup each frame.
    std::unordered_map<std::string, std::unique_ptr<PictureTexture>> pictures_;
    struct SeenAsset {
        std::weak_ptr<const TextureAsset> asset;
        PictureTexture* picture;
    };
    std::unordered_map<const TextureAsset*, SeenAsset> picturesByAsset_;
    LruCache<TextKey, TextTexture, TextKeyHash> texts_;
    // Copies of parts at rest, and one-off copies of parts whose size moves; by part (a key of
    // size 0), the frame and size it was last stretched to.
    LruCache<ScaledKey, ScaledPixels, ScaledKeyHash> scaled_;
    LruCache<ScaledKey, ScaledPixels, ScaledKeyHash> scaledOnce_;
    struct LastStretch {
        std::int64_t frame = -1;
        int width = 0;
        int height = 0;
    };
    std::unordered_map<ScaledKey, LastStretch, ScaledKeyHash> lastStretch_;
    // A white pixel: a turned fill is this pixel mapped onto the quad and tinted.
    sdl::SurfacePtr whitePixel_;
    // The format the renderer gives textures made from text lines (in memory).
    Uint32 textFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    bool queued_ = false;
    std::uint64_t nextSerial_ = 1;

    // This frame's commands (every Draw of the frame, clips balanced) and the last frame's.
    DrawList frame_;
    std::vector<Planned> plan_;
    DrawList lastFrame_;
    // What this frame lists as showing soon, and when its End began (the budget's start).
    std::vector<DrawCommand> upcoming_;
    std::chrono::steady_clock::time_point endStart_;
    std::vector<Planned> lastPlan_;
    bool frameHasList_ = false;
    bool lastFrameValid_ = false;
    std::uint64_t lastFontGeneration_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    // The last frame as drawn up to its layerLength_-th command, to start from.
    sdl::SurfacePtr layer_;
    std::size_t layerLength_ = 0;
    // The last frame's topmost full-screen command, or 0.
    std::size_t lastCover_ = 0;

    PixelRect currentClip_;
    bool clipSet_ = false;
    bool partialRedraw_ = true;
    bool inFrame_ = false;
    bool keepLastFrame_ = false;
    bool warnedNoFonts_ = false;
    Image keptFrame_;
    RendererStats stats_;
};

}  // namespace eng
