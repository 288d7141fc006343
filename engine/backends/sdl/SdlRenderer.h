#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/SdlHandles.h"
#include "engine/media/LruCache.h"
#include "engine/media/Renderer.h"

namespace eng {

class Fonts;

// A Renderer on an SDL_Renderer: a window's (accelerated, else software) or SDL's software
// renderer on a picture in memory. Pictures become textures once per asset; text lines are
// rasterised once per text, size and face choice and kept in a bounded cache.
class SdlRenderer final : public Renderer {
  public:
    // Throws std::runtime_error when no renderer can be made for the window.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, Fonts* fonts);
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
        bool failed = false;
        // No transparent pixel: drawn unfaded it needs no blending, which is most of a software
        // frame's cost for full-screen backdrops.
        bool opaque = false;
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
        sdl::TexturePtr fill;
        sdl::TexturePtr outline;
        int width = 0;
        int height = 0;
        int left = 0;
        int lineTop = 0;
    };

    SdlRenderer(SDL_Window* window, Fonts* fonts);
    void MakeInMemoryTarget(int width, int height);
    void ApplyClip();
    void PushClip(const ScreenRect& rect);
    void PopClip();
    // The uploaded picture, or null when it cannot be drawn.
    const PictureTexture* PictureFor(const std::shared_ptr<const TextureAsset>& asset);
    TextTexture* TextFor(const TextRun& run, const TextStyle& style, int pixels, int outline);
    void DrawQuad(SDL_Texture* texture, const Quad& quad, const UvRect& uv, Color color,
                  bool opaque = false);
    void DrawText(const DrawCommand& command);
    void SweepPictures();

    SDL_Window* window_ = nullptr;
    Fonts* fonts_ = nullptr;
    sdl::SurfacePtr target_;
    sdl::RendererPtr renderer_;
    std::string backendName_;

    std::unordered_map<const TextureAsset*, PictureTexture> pictures_;
    LruCache<TextKey, TextTexture, TextKeyHash> texts_;

    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    bool clearedThisFrame_ = false;
    bool inFrame_ = false;
    bool keepLastFrame_ = false;
    bool warnedNoFonts_ = false;
    Image lastFrame_;
    RendererStats stats_;
};

}  // namespace eng
