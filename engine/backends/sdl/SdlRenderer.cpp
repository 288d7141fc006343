#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/backends/sdl/TextRaster.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::size_t kMaxTextEntries = 2048;
constexpr std::size_t kMaxTextBytes = 48u << 20;
constexpr std::int64_t kSweepEveryFrames = 120;

Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

SDL_Rect ToPixels(const ScreenRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool IsOpaque(const Image& picture) {
    const std::vector<std::uint8_t>& rgba = picture.Bytes();
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        if (rgba[alpha] != 255)
            return false;
    }
    return true;
}

bool IsAxisAligned(const Quad& q) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
           q[1].x > q[0].x && q[3].y > q[0].y;
}

std::size_t HashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.utf8);
    h = HashCombine(h, std::hash<int>()(k.pixels));
    h = HashCombine(h, (k.bold ? 1u : 0u) | (k.underline ? 2u : 0u));
    h = HashCombine(h, std::hash<int>()(k.outline));
    return HashCombine(h, std::hash<std::uint64_t>()(k.generation));
}

SdlRenderer::SdlRenderer(SDL_Window* window, Fonts* fonts)
    : window_(window), fonts_(fonts), texts_(kMaxTextEntries, kMaxTextBytes) {}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, Fonts* fonts) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer(window, fonts));
    self->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!self->renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); drawing in software");
        self->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!self->renderer_)
        throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(self->renderer_.get(), &info);
    self->backendName_ = info.name ? info.name : "unknown";
    return self;
}

std::unique_ptr<SdlRenderer> SdlRenderer::InMemory(Fonts* fonts) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer(nullptr, fonts));
    self->backendName_ = "software (memory)";
    return self;
}

std::unique_ptr<Renderer> CreateSoftwareRenderer(Fonts* fonts) {
    return SdlRenderer::InMemory(fonts);
}

void SdlRenderer::ClearCaches() {
    texts_.Clear();
    pictures_.clear();
}

void SdlRenderer::MakeInMemoryTarget(int width, int height) {
    // Textures belong to the renderer they were made with; drop them before it goes.
    ClearCaches();
    renderer_.reset();
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target_)
        throw std::runtime_error(std::string("Cannot make a frame in memory: ") + SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
    if (!renderer_)
        throw std::runtime_error(std::string("Cannot create the software renderer: ") +
                                 SDL_GetError());
}

void SdlRenderer::Begin(int width, int height) {
    if (!window_) {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (!target_ || target_->w != width || target_->h != height)
            MakeInMemoryTarget(width, height);
    }
    clips_.clear();
    ApplyClip();
    clearedThisFrame_ = false;
    inFrame_ = true;
}

void SdlRenderer::ApplyClip() {
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        return;
    }
    const SDL_Rect& top = clips_.back();
    if (top.w <= 0 || top.h <= 0) {
        // Nothing is visible; drawing is skipped rather than left to the backend.
        clipEmpty_ = true;
        return;
    }
    SDL_RenderSetClipRect(renderer_.get(), &top);
}

void SdlRenderer::PushClip(const ScreenRect& rect) {
    SDL_Rect r = ToPixels(rect);
    if (!clips_.empty())
        r = Intersect(r, clips_.back());
    clips_.push_back(r);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::Draw(const DrawList& list) {
    if (!inFrame_) {
        Begin(target_ ? target_->w : 1, target_ ? target_->h : 1);
    }
    if (!clearedThisFrame_) {
        const SDL_Color c = ToSdl(list.clearColor);
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_.get());
        ApplyClip();
        clearedThisFrame_ = true;
    }
    // Pushes this list leaves open, and pops it has too many, stay inside this list.
    const std::size_t baseDepth = clips_.size();
    for (const DrawCommand& command : list.commands) {
        switch (command.type) {
            case DrawCommand::Type::PushClip:
                PushClip(command.clip);
                continue;
            case DrawCommand::Type::PopClip:
                if (clips_.size() > baseDepth)
                    PopClip();
                continue;
            default:
                break;
        }
        if (clipEmpty_)
            continue;
        switch (command.type) {
            case DrawCommand::Type::Fill:
                DrawQuad(nullptr, command.quad, command.uv, command.color);
                break;
            case DrawCommand::Type::Image:
                if (const PictureTexture* picture = PictureFor(command.texture))
                    DrawQuad(picture->texture.get(), command.quad, command.uv, command.color,
                             picture->opaque);
                break;
            case DrawCommand::Type::Text:
                DrawText(command);
                break;
            default:
                break;
        }
    }
    if (clips_.size() != baseDepth) {
        clips_.resize(baseDepth);
        ApplyClip();
    }
}

void SdlRenderer::End() {
    if (!inFrame_)
        return;
    if (!clearedThisFrame_) {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }
    clips_.clear();
    ApplyClip();
    if (window_ && keepLastFrame_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        Image frame(w, h);
        if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                 frame.Bytes().data(), w * 4) == 0)
            lastFrame_ = std::move(frame);
    }
    SDL_RenderPresent(renderer_.get());
    inFrame_ = false;
    ++stats_.framesDrawn;
    if (stats_.framesDrawn % kSweepEveryFrames == 0)
        SweepPictures();
}

void SdlRenderer::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
}

Image SdlRenderer::ReadPixels() const {
    if (window_)
        return lastFrame_;
    if (!target_)
        return {};
    Image frame(target_->w, target_->h);
    SDL_ConvertPixels(target_->w, target_->h, target_->format->format, target_->pixels,
                      target_->pitch, SDL_PIXELFORMAT_RGBA32, frame.Bytes().data(), target_->w * 4);
    return frame;
}

bool SdlRenderer::SavePng(const std::filesystem::path& path) const {
    const Image frame = ReadPixels();
    if (frame.Empty()) {
        Log::Error("Cannot write " + path.string() + ": no frame has been drawn and kept");
        return false;
    }
    return WritePng(frame, path);
}

RendererStats SdlRenderer::Stats() const {
    RendererStats s = stats_;
    s.textCacheEntries = static_cast<std::int64_t>(texts_.Size());
    s.textCacheEvictions = static_cast<std::int64_t>(texts_.Evictions());
    s.texturesCached = static_cast<std::int64_t>(pictures_.size());
    return s;
}

void SdlRenderer::SweepPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.asset.expired())
            it = pictures_.erase(it);
        else
            ++it;
    }
}

const SdlRenderer::PictureTexture* SdlRenderer::PictureFor(
    const std::shared_ptr<const TextureAsset>& asset) {
    if (!asset)
        return nullptr;
    auto it = pictures_.find(asset.get());
    if (it != pictures_.end()) {
        if (it->second.asset.lock() == asset)
            return it->second.failed ? nullptr : &it->second;
        // A freed asset's address was reused by a new one.
        pictures_.erase(it);
    }
    PictureTexture entry;
    entry.asset = asset;
    try {
        std::shared_ptr<const Image> picture = DecodedPicture(*asset);
        entry.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, picture->Width(),
                                              picture->Height()));
        if (!entry.texture ||
            SDL_UpdateTexture(entry.texture.get(), nullptr, picture->Bytes().data(),
                              picture->Width() * 4) != 0) {
            Log::Error("Cannot draw picture " + asset->SourcePath() + ": " + SDL_GetError());
            entry.texture.reset();
            entry.failed = true;
        } else {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            entry.opaque = IsOpaque(*picture);
            ++stats_.texturesCreated;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot draw picture ") + e.what());
        entry.failed = true;
    }
    const auto placed = pictures_.emplace(asset.get(), std::move(entry)).first;
    return placed->second.failed ? nullptr : &placed->second;
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, const Quad& quad, const UvRect& uv, Color color,
                           bool opaque) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0)
        return;
    SDL_Renderer* r = renderer_.get();
    const bool aligned = IsAxisAligned(quad);
    if (aligned) {
        const SDL_FRect dst{quad[0].x, quad[0].y, quad[1].x - quad[0].x, quad[3].y - quad[0].y};
        if (!texture) {
            // Opaque fills (backdrops) need no blending, which is the costly part in software.
            SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &dst);
            return;
        }
        if (uv.u0 < uv.u1 && uv.v0 < uv.v1) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const SDL_Rect src{static_cast<int>(std::lround(uv.u0 * w)),
                               static_cast<int>(std::lround(uv.v0 * h)),
                               static_cast<int>(std::lround((uv.u1 - uv.u0) * w)),
                               static_cast<int>(std::lround((uv.v1 - uv.v0) * h))};
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            if (opaque)
                SDL_SetTextureBlendMode(texture,
                                        c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(r, texture, &src, &dst);
            return;
        }
    }
    if (texture) {
        // The vertex colours carry the tint on this path; a turned picture has edges to blend.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (opaque)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    const SDL_FPoint uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {{quad[i].x, quad[i].y}, c, uvs[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, vertices, 4, kIndices, 6);
}

SdlRenderer::TextTexture* SdlRenderer::TextFor(const TextRun& run, const TextStyle& style,
                                               int pixels, int outline) {
    TextKey key{run.utf8, pixels, style.bold, run.underline, outline, fonts_->Generation()};
    if (TextTexture* kept = texts_.Find(key)) {
        ++stats_.textCacheHits;
        return kept;
    }
    ++stats_.textCacheMisses;
    TextRasterRequest request{run.utf8, pixels, style.bold, run.underline, outline};
    TextRaster raster = RasterizeText(*fonts_, request);
    TextTexture text;
    std::size_t bytes = 64;
    if (raster.fill) {
        text.width = raster.fill->w;
        text.height = raster.fill->h;
        text.left = raster.left;
        text.lineTop = raster.lineTop;
        text.fill.reset(SDL_CreateTextureFromSurface(renderer_.get(), raster.fill.get()));
        if (text.fill)
            SDL_SetTextureBlendMode(text.fill.get(), SDL_BLENDMODE_BLEND);
        bytes += static_cast<std::size_t>(text.width) * text.height * 4;
        if (raster.outline) {
            text.outline.reset(SDL_CreateTextureFromSurface(renderer_.get(), raster.outline.get()));
            if (text.outline)
                SDL_SetTextureBlendMode(text.outline.get(), SDL_BLENDMODE_BLEND);
            bytes += static_cast<std::size_t>(text.width) * text.height * 4;
        }
    }
    // Empty texts are cached too, so a blank label costs nothing either.
    return &texts_.Insert(key, std::move(text), bytes);
}

void SdlRenderer::DrawText(const DrawCommand& command) {
    if (!fonts_) {
        if (!warnedNoFonts_)
            Log::Warning("Renderer has no fonts; text is not drawn");
        warnedNoFonts_ = true;
        return;
    }
    const TextStyle& style = command.style;
    const float det = command.a * command.d - command.b * command.c;
    const float scale = std::sqrt(std::fabs(det));
    if (style.size <= 0.0f || scale <= 0.0f)
        return;
    // Rasterise at the size the text has on screen, so scaled labels stay crisp.
    const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, 1024);
    const float toLabel = style.size / static_cast<float>(pixels);
    const int outline =
        style.outline ? std::max(1, static_cast<int>(std::lround(style.outlineDistance / toLabel)))
                      : 0;
    auto toScreen = [&command](float x, float y) {
        return ScreenPoint{command.a * x + command.c * y + command.tx,
                           command.b * x + command.d * y + command.ty};
    };
    for (const TextRun& run : command.runs) {
        if (run.utf8.empty())
            continue;
        TextTexture* text = TextFor(run, style, pixels, outline);
        if (!text->fill)
            continue;
        const float x0 = run.origin.x - text->left * toLabel;
        const float y0 = run.origin.y - text->lineTop * toLabel;
        const float x1 = x0 + text->width * toLabel;
        const float y1 = y0 + text->height * toLabel;
        const Quad quad{toScreen(x0, y0), toScreen(x1, y0), toScreen(x1, y1), toScreen(x0, y1)};
        if (text->outline) {
            Color edge = style.outlineColor;
            edge.a *= run.color.a;
            DrawQuad(text->outline.get(), quad, UvRect{}, edge);
        }
        DrawQuad(text->fill.get(), quad, UvRect{}, run.color);
    }
}

}  // namespace eng
