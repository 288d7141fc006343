/*
 * Turns lists of fills, pictures and text into frames, on a window or in a surface in memory. A
 * frame runs through Begin, Draw for its lists, then End, which plans the commands, compares them
 * with the last frame's and, in memory, may redraw just the damage or start from a saved layer.
 * The plan holds bounds, clip and drawing route under the same index as the command. Stretched
 * pictures and text live in bounded caches shared by planning, drawing and the preparation that
 * follows presenting. Direct pixel writes must keep their order with SDL's queued commands.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SdlRendererMath.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/backends/sdl/SoftwareRendererBlend.h"
#include "engine/backends/sdl/TextRaster.h"
#include "engine/core/Log.h"
#include "engine/media/LikelyText.h"
#include "engine/media/OrderedMatch.h"

namespace eng {
namespace {

// The text cache is limited by count and by bytes together: many short labels meet the first
// limit, a few large lines the second.
constexpr std::size_t kMaxTextEntries = 2048;
constexpr std::size_t kMaxTextBytes = 16u << 20;
// Stretched copies of pictures at rest, and of pictures whose size moves from frame to frame:
// a card turning over is drawn at a new width each frame, and those one-off sizes must not
// push out the copies every opening of a screen needs again.
constexpr std::size_t kMaxScaledEntries = 1024;
constexpr std::size_t kMaxScaledBytes = 24u << 20;
constexpr std::size_t kMaxScaledOnceEntries = 512;
constexpr std::size_t kMaxScaledOnceBytes = 8u << 20;
// Parts whose last stretched size is remembered, to tell a moving size from a still one.
constexpr std::size_t kMaxRememberedParts = 4096;
// Past this share of the frame, one whole redraw costs less than many pieces.
constexpr double kMostOfTheFrame = 0.6;
// How long a frame's drawing may have taken for it to go on rasterising text that nothing
// of shows yet (under a full cover, or listed as upcoming); at least one upcoming line goes.
constexpr std::chrono::microseconds kTextAheadUntil{3500};
// The same for the likely next screen's lines, which are not sure to show and never forced:
// lower, so that a slow line started just below it still ends a frame well inside its aim.
constexpr std::chrono::microseconds kLikelyTextUntil{2500};

// The pixels an upright quad on whole pixels covers; empty for any other quad.
PixelRect WholePixelRect(const Quad& quad) {
    // The result is used as the area a command hides, so doubt must give an empty rectangle: an
    // edge at 10.5 covers its pixels only in part and hides nothing.
    if (!IsAxisAligned(quad))
        return {};
    // The size limit keeps the later casts to int in range, and it also turns away NaN, because a
    // comparison with NaN is false.
    const auto whole = [](float v) { return std::fabs(v) < 1.0e7f && v == std::floor(v); };
    if (!whole(quad[0].x) || !whole(quad[0].y) || !whole(quad[2].x) || !whole(quad[2].y))
        return {};
    return {static_cast<int>(quad[0].x), static_cast<int>(quad[0].y), static_cast<int>(quad[2].x),
            static_cast<int>(quad[2].y)};
}

// A part named either way round that is not empty and lies inside a `width` x `height` picture.
bool PartInside(const SDL_Rect& part, int width, int height) {
    // A negative width or height names the part backwards: x = 10 with w = -4 spans 6 to 10, the
    // same pixels as x = 6 with w = 4.
    const int x0 = std::min(part.x, part.x + part.w), x1 = std::max(part.x, part.x + part.w);
    const int y0 = std::min(part.y, part.y + part.h), y1 = std::max(part.y, part.y + part.h);
    return x1 > x0 && y1 > y0 && x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height;
}

// Mixing in the shifted seed makes the result depend on order, so swapped values such as width and
// height do not simply cancel out or collide.
std::size_t HashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// SDL's own software renderer by its index, which no SDL_RENDER_DRIVER overrides; -1 when absent.
int SoftwareDriverIndex() {
    // The -1 for "absent" can be passed straight on to SDL_CreateRenderer, which then picks the
    // first driver that supports the requested flags.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name &&
            std::strcmp(info.name, "software") == 0)
            return i;
    }
    return -1;
}

}  // namespace

// The font generation is part of the key, so lines rasterised with earlier fonts are no longer
// found once it changes. Bold and underline share one number: both set gives 3.
std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.utf8);
    h = HashCombine(h, std::hash<int>()(k.pixels));
    h = HashCombine(h, (k.bold ? 1u : 0u) | (k.underline ? 2u : 0u));
    h = HashCombine(h, std::hash<int>()(k.outline));
    return HashCombine(h, std::hash<std::uint64_t>()(k.generation));
}

// The picture's serial, the source part and the target size all go in, since the same part
// stretched to two sizes needs two copies.
std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.serial);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h = HashCombine(h, std::hash<int>()(v));
    return h;
}

// No SDL renderer exists yet after this: ForWindow creates one at once, while a renderer in memory
// gets its own in the first Begin.
SdlRenderer::SdlRenderer(SDL_Window* window, Fonts* fonts)
    : window_(window),
      fonts_(fonts),
      texts_(kMaxTextEntries, kMaxTextBytes),
      scaled_(kMaxScaledEntries, kMaxScaledBytes),
      scaledOnce_(kMaxScaledOnceEntries, kMaxScaledOnceBytes) {}

// SDL destroys a renderer's textures along with it, so the cached textures are released here,
// while the renderer is still alive, instead of in whatever order the members go.
SdlRenderer::~SdlRenderer() {
    ClearCaches();
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, Fonts* fonts,
                                                    WindowRenderer kind) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer(window, fonts));
    // SDL would otherwise show a software renderer's frames through an OpenGL texture, which
    // loads a GL driver (on a virtual display, a whole shader compiler) to copy one picture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // SDL's GL renderer draws in two dimensions: a depth and stencil buffer the size of the
    // window would only hold memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Candidates are tried until one sticks: software by index when asked for, then accelerated,
    // then SDL's choice of software. Each step runs only while renderer_ is empty, so a failure
    // just falls through to the next.
    if (kind == WindowRenderer::Software) {
        self->renderer_.reset(
            SDL_CreateRenderer(window, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE));
        if (!self->renderer_)
            Log::Warning(std::string("No software renderer on the window (") + SDL_GetError() +
                         "); trying the accelerated one");
    }
    if (!self->renderer_)
        self->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!self->renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); drawing in software");
        self->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    // The warnings above cover single failures; with no candidate left there is nothing to draw
    // with, so the caller gets an exception instead of an object without a renderer.
    if (!self->renderer_)
        throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(self->renderer_.get(), &info);
    self->backendName_ = info.name ? info.name : "unknown";
    self->textureFormat_ = NativeTextureFormat(info);
    self->blendedFormat_ = self->textureFormat_;
    // A window's back buffer is not kept between frames: every frame is drawn whole.
    self->partialRedraw_ = false;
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

// Besides the caches, this drops both plans, because planned commands point at pictures. With
// lastFrameValid_ false the next frame is drawn whole and may not use the layer, which also sets
// layerLength_ back to 0.
void SdlRenderer::ClearCaches() {
    texts_.Clear();
    scaled_.Clear();
    scaledOnce_.Clear();
    lastStretch_.clear();
    picturesByAsset_.clear();
    pictures_.clear();
    lastFrameValid_ = false;
    lastFrame_.Clear();
    lastPlan_.clear();
    plan_.clear();
}

void SdlRenderer::MakeInMemoryTarget(int width, int height) {
    // Textures belong to the renderer they were made with; drop them before it goes.
    ClearCaches();
    // The software renderer draws into target_ without owning it, so it has to go before the
    // surface is replaced.
    renderer_.reset();
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target_)
        throw std::runtime_error(std::string("Cannot make a frame in memory: ") + SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
    if (!renderer_)
        throw std::runtime_error(std::string("Cannot create the software renderer: ") +
                                 SDL_GetError());
    textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    // Turned fills are drawn as this single opaque white pixel stretched over the quad and tinted
    // with the fill colour. Without it CanMap refuses them and they go through SDL's geometry
    // instead.
    whitePixel_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (whitePixel_)
        *static_cast<Uint32*>(whitePixel_->pixels) = 0xffffffffu;
    // SDL blends ARGB pictures onto an ARGB frame with a faster, approximate formula; RGBA
    // pictures keep the exact one, so frames stay the same pixels.
    blendedFormat_ = SDL_PIXELFORMAT_RGBA32;
}

// The size matters only in memory; End asks SDL for a window's size. Zero or negative sizes become
// 1, and a changed size rebuilds the target and empties the caches.
void SdlRenderer::Begin(int width, int height) {
    if (!window_) {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (!target_ || target_->w != width || target_->h != height)
            MakeInMemoryTarget(width, height);
    }
    frame_.Clear();
    frame_.clearColor = Color::Black();
    upcoming_.clear();
    frameHasList_ = false;
    inFrame_ = true;
}

// Can be called several times in a frame, with later lists painted over earlier ones. Without a
// Begin it starts a frame at the size of the present target, or 1 x 1 when there is none.
void SdlRenderer::Draw(const DrawList& list) {
    if (!inFrame_)
        Begin(target_ ? target_->w : 1, target_ ? target_->h : 1);
    // The first list of the frame decides the clear colour; those of later lists are ignored,
    // since a second clear would wipe what came before.
    if (!frameHasList_) {
        frame_.clearColor = list.clearColor;
        frameHasList_ = true;
    }
    // Pushes this list leaves open, and pops it has too many, stay inside this list.
    int depth = 0;
    // Clips are balanced as the list is copied. For Pop, Push, Fill the leading Pop is dropped,
    // and a Pop is added after the Fill, so the next list starts without leftovers of this one.
    for (const DrawCommand& command : list.commands) {
        if (command.type == DrawCommand::Type::PopClip) {
            if (depth == 0)
                continue;
            --depth;
        } else if (command.type == DrawCommand::Type::PushClip) {
            ++depth;
        }
        frame_.commands.push_back(command);
    }
    // Upcoming commands are not drawn. Text and pictures are kept because they have work that can
    // be done ahead; a fill has none.
    for (const DrawCommand& command : list.upcoming) {
        if (command.type == DrawCommand::Type::Text || command.type == DrawCommand::Type::Image)
            upcoming_.push_back(command);
    }
    DrawCommand pop;
    pop.type = DrawCommand::Type::PopClip;
    for (; depth > 0; --depth)
        frame_.commands.push_back(pop);
}

void SdlRenderer::End() {
    if (!inFrame_)
        return;
    // Both time budgets, for hidden text in PlanFrame and for the work after presenting, are
    // measured from this moment, so it must be set before planning.
    endStart_ = std::chrono::steady_clock::now();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    const bool sameSize = w == frameWidth_ && h == frameHeight_;
    frameWidth_ = w;
    frameHeight_ = h;
    // The last End removed SDL's clip without going through SetClip, so the remembered clip no
    // longer tells what SDL has.
    clipSet_ = false;
    PlanFrame();
    const PixelRect screen{0, 0, w, h};
    DamageRegion damage(screen);
    const std::uint64_t fontGeneration = fonts_ ? fonts_->Generation() : 0;
    const std::size_t prefix = UnchangedPrefix();
    // The cheap tests come first, and FindDamage must run before Area is read, since it fills the
    // region. On a 1000 x 500 frame, damage of 300000 pixels or more gives a whole redraw.
    const bool partial = partialRedraw_ && !window_ && lastFrameValid_ && sameSize &&
                         fontGeneration == lastFontGeneration_ &&
                         frame_.clearColor == lastFrame_.clearColor && FindDamage(damage) &&
                         damage.Area() < static_cast<std::int64_t>(kMostOfTheFrame * screen.Area());
    // The layer holds the picture of the first layerLength_ commands. If one of those has changed,
    // it no longer matches this frame and must not serve the next; otherwise it stays good
    // although this frame did not use it.
    if (partial) {
        if (prefix < layerLength_)
            layerLength_ = 0;
        for (const PixelRect& area : damage.Rects())
            DrawFrameWithin(area);
        ++stats_.partialFrames;
        stats_.pixelsRedrawn += damage.Area();
    } else {
        DrawWholeFrame(partialRedraw_ && !window_ && lastFrameValid_ && sameSize &&
                       fontGeneration == lastFontGeneration_ &&
                       frame_.clearColor == lastFrame_.clearColor);
        stats_.pixelsRedrawn += screen.Area();
    }
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    // A window's back buffer is undefined after presenting, so a frame to be kept is read just
    // before.
    if (window_ && keepLastFrame_) {
        Image frame(w, h);
        if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                 frame.Bytes().data(), w * 4) == 0)
            keptFrame_ = std::move(frame);
    }
    SDL_RenderPresent(renderer_.get());
    // The cover is looked up in plan_, so this must come before the swap that makes this plan the
    // last one.
    lastCover_ = TopFullScreenCommand();
    std::swap(frame_, lastFrame_);
    std::swap(plan_, lastPlan_);
    lastFrameValid_ = true;
    lastFontGeneration_ = fontGeneration;
    inFrame_ = false;
    ++stats_.framesDrawn;
    // Preparation waits until the frame has been presented, so that it cannot delay what is shown.
    PrepareUpcoming();
    SweepPictures();
}

void SdlRenderer::PrepareUpcoming() {
    bool prepared = false;
    const std::int64_t madeBefore = stats_.textPreparedAhead;
    const auto busy = [&] {
        return std::chrono::steady_clock::now() - endStart_ > kTextAheadUntil;
    };
    // Answers "stop now", but not before this call has made something: in a slow frame the first
    // missing item is still prepared, so repeated slow frames make progress one by one.
    const auto spent = [&] {
        return (prepared || stats_.textPreparedAhead != madeBefore) && busy();
    };
    for (const DrawCommand& command : upcoming_) {
        if (command.type == DrawCommand::Type::Image) {
            // A false result here means nothing was made, not that time is up, so the loop goes
            // on. For text below, false does mean time is up and ends all preparation for this
            // frame.
            if (PrepareScaled(command, spent))
                prepared = true;
            continue;
        }
        if (!PrepareText(command, spent))
            return;
    }
    // The likely next screen's lines wait for a frame with time to spare.
    const auto unhurried = [&] {
        // Despite its name this is true when time has run out, as PrepareText expects of its
        // `spent` argument.
        return std::chrono::steady_clock::now() - endStart_ > kLikelyTextUntil;
    };
    for (const DrawCommand& command : LikelyText()) {
        if (command.type == DrawCommand::Type::Text && !PrepareText(command, unhurried))
            return;
    }
}

// Returns false only when a line is missing and there is no time for it. Text that cannot be
// drawn, or is already cached, gives true so the caller moves on.
bool SdlRenderer::PrepareText(const DrawCommand& command, const std::function<bool()>& spent) {
    if (!fonts_)
        return true;
    TextPlacement place(command);
    if (!place.Valid())
        return true;
    for (const TextRun& run : command.runs) {
        // The cache is asked before the clock, so lines already made cost none of the budget and
        // do not end the loop.
        if (run.utf8.empty() || HasText(run, command.style, place.pixels, place.outline))
            continue;
        if (spent())
            return false;
        TextFor(run, command.style, place.pixels, place.outline, false);
        ++stats_.textPreparedAhead;
    }
    return true;
}

// Returns true only when a new copy was made. It has to build exactly the key DrawScaled will
// build, with the same cutting and clamping, or the copy would be stored where drawing does not
// find it.
bool SdlRenderer::PrepareScaled(const DrawCommand& command, const std::function<bool()>& spent) {
    // In memory only: a window stretches while it copies and keeps no stretched copies.
    if (!target_ || !IsAxisAligned(command.quad) || !(command.uv.u0 < command.uv.u1) ||
        !(command.uv.v0 < command.uv.v1))
        return false;
    PictureTexture* picture = PictureFor(command.texture);
    // Pictures of one colour are drawn as fills and unscaled ones are copied from their source, so
    // neither needs a stretched copy.
    if (!picture || picture->uniform ||
        IsUnscaledCopy(command.quad, command.uv, picture->width, picture->height))
        return false;
    const Quad& q = command.quad;
    // The size DrawScaled stretches to: each of position and size cut to whole pixels.
    const int w = static_cast<int>(q[1].x - q[0].x);
    const int h = static_cast<int>(q[3].y - q[0].y);
    SDL_Rect part = SourcePixels(command.uv, picture->width, picture->height);
    const SDL_Rect whole{0, 0, picture->width, picture->height};
    if (w <= 0 || h <= 0 || !SDL_IntersectRect(&part, &whole, &part))
        return false;
    const ScaledKey key{picture->serial, part.x, part.y, part.w, part.h, w, h};
    if (scaled_.Find(key) || scaledOnce_.Find(key) || spent())
        return false;
    if (!ScaledPicture(*picture, *command.texture, part, w, h))
        return false;
    ++stats_.scaledPreparedAhead;
    return true;
}

// The key must have the same fields as the one in TextFor; a difference would make prepared lines
// look missing every frame. Needs fonts_ to be set.
bool SdlRenderer::HasText(const TextRun& run, const TextStyle& style, int pixels, int outline) {
    return texts_.Find(TextKey{run.utf8, pixels, style.bold, run.underline, outline,
                               fonts_->Generation()}) != nullptr;
}

// Fills plan_ with one entry per command. Text is put off to a second pass, because whether it may
// wait depends on covers above it, which are known only after the whole list has been read.
void SdlRenderer::PlanFrame() {
    plan_.assign(frame_.commands.size(), Planned{});
    const PixelRect screen{0, 0, frameWidth_, frameHeight_};
    std::vector<PixelRect> clips{screen};
    std::vector<std::size_t> texts;
    for (std::size_t i = 0; i < frame_.commands.size(); ++i) {
        const DrawCommand& command = frame_.commands[i];
        Planned& planned = plan_[i];
        planned.hash = HashDrawCommand(command);
        // The clip is recorded before a push takes effect, so the push itself carries the outer
        // clip and the commands after it the narrower one.
        planned.clip = clips.back();
        switch (command.type) {
            case DrawCommand::Type::PushClip:
                // A nested clip can only shrink: 50 to 200 inside an outer clip of 0 to 100
                // becomes 50 to 100.
                clips.push_back(IntersectRects(clips.back(), ToPixelRect(command.clip)));
                continue;
            case DrawCommand::Type::PopClip:
                // The screen at the bottom of the stack is never popped, so clips.back() stays
                // valid.
                if (clips.size() > 1)
                    clips.pop_back();
                continue;
            case DrawCommand::Type::Fill:
                planned.bounds = CoveredPixels(command.quad);
                // A turned fill is mapped when it can be written pixel by pixel within a clip.
                // Otherwise SDL draws it as geometry, and it is marked to be redrawn whole.
                planned.mapped =
                    !IsAxisAligned(command.quad) && CanMap(whitePixel_.get(), command.quad);
                planned.wholeOnly = !IsAxisAligned(command.quad) && !planned.mapped;
                // One step below full alpha lets what is beneath show through, so only 255 may
                // hide it.
                if (ToSdl(command.color).a == 255)
                    planned.hides = WholePixelRect(command.quad);
                break;
            case DrawCommand::Type::Image:
                planned.picture = PictureFor(command.texture);
                if (!planned.picture)
                    continue;
                planned.bounds = CoveredPixels(command.quad);
                // Mapping also needs a source part wholly inside the picture. A part reaching
                // outside falls back to SDL's geometry and so to a whole redraw.
                planned.mapped = !IsAxisAligned(command.quad) &&
                                 CanMap(planned.picture->source.get(), command.quad) &&
                                 PartInside(SourcePixels(command.uv, planned.picture->width,
                                                         planned.picture->height),
                                            planned.picture->width, planned.picture->height);
                planned.wholeOnly = !IsAxisAligned(command.quad) && !planned.mapped;
                // A window draws every frame whole and lets its renderer stretch while it
                // copies, keeping no stretched copies beside the textures.
                planned.scaled = target_ && !planned.wholeOnly && !planned.picture->uniform &&
                                 !IsUnscaledCopy(command.quad, command.uv, planned.picture->width,
                                                 planned.picture->height);
                // Hiding is worked out from the tinted colour: an opaque red picture drawn at half
                // alpha hides nothing. Pictures with more than one colour are not counted as
                // hiding, even when opaque.
                if (planned.picture->uniform &&
                    ModulateColor(planned.picture->uniformColor, ToSdl(command.color)).a == 255)
                    planned.hides = WholePixelRect(command.quad);
                break;
            case DrawCommand::Type::Text:
                texts.push_back(i);
                continue;
        }
        // Bounds are cut to the clip first and hides to the bounds, so a command does not claim to
        // hide pixels it was not allowed to paint.
        planned.bounds = IntersectRects(planned.bounds, planned.clip);
        planned.hides = IntersectRects(planned.hides, planned.bounds);
        planned.drawn = !planned.bounds.Empty() && ToSdl(command.color).a != 0;
    }
    // Text under a command that hides the whole screen (a screen laid out under the cover of
    // a screen change) is rasterised a budget's worth a frame, ready before the cover lifts.
    std::size_t hiddenBelow = 0;
    if (partialRedraw_) {
        // Searches from the top for a hiding cover. With one at index 40, text at 0 to 39 may be
        // put off when time is short, while text above it is planned regardless.
        for (std::size_t i = plan_.size(); i > 0 && hiddenBelow == 0; --i) {
            if (plan_[i - 1].drawn && plan_[i - 1].hides.Contains(screen) &&
                !plan_[i - 1].hides.Empty())
                hiddenBelow = i - 1;
        }
    }
    for (const std::size_t i : texts) {
        Planned& planned = plan_[i];
        // Skipped text keeps its blank plan and is not drawn. When a later frame does plan it, the
        // changed plan counts as damage and ends the unchanged prefix, so it is not lost.
        if (i < hiddenBelow && std::chrono::steady_clock::now() - endStart_ > kTextAheadUntil)
            continue;
        PlanText(frame_.commands[i], planned);
        planned.bounds = IntersectRects(planned.bounds, planned.clip);
        planned.drawn = !planned.bounds.Empty();
    }
}

// Rasterises the runs now, because their pixel sizes are needed for the bounds; drawing then finds
// the same lines in the cache. Missing fonts are reported once and the text stays without bounds.
void SdlRenderer::PlanText(const DrawCommand& command, Planned& planned) {
    if (!fonts_) {
        if (!warnedNoFonts_ && !command.runs.empty())
            Log::Warning("Renderer has no fonts; text is not drawn");
        warnedNoFonts_ = warnedNoFonts_ || !command.runs.empty();
        return;
    }
    TextPlacement place(command);
    if (!place.Valid())
        return;
    // No turn, skew or mirroring: just a positive scale on both axes. Otherwise a line could pass
    // for an unscaled copy by its size alone.
    const bool upright =
        command.b == 0.0f && command.c == 0.0f && command.a > 0.0f && command.d > 0.0f;
    for (const TextRun& run : command.runs) {
        if (run.utf8.empty())
            continue;
        TextTexture* text = TextFor(run, command.style, place.pixels, place.outline, true);
        // A run without visible pixels, such as one of blanks, is cached without a fill and adds
        // nothing to the bounds.
        if (!text->fill && !text->fillPixels)
            continue;
        const Quad quad = place.QuadFor(run, text->left, text->lineTop, text->width, text->height);
        planned.bounds = UniteRects(planned.bounds, CoveredPixels(quad));
        // Text that is neither a plain copy nor drawable in memory is left to SDL's stretching or
        // geometry, and is therefore redrawn whole if damage touches it. One such run marks the
        // whole command.
        if ((!upright || !IsUnscaledCopy(quad, UvRect{}, text->width, text->height)) &&
            !CanDrawTextInMemory(*text, quad))
            planned.wholeOnly = true;
    }
}

// The result is true on every call, so in End's condition the call serves to fill the region
// before its area is measured.
bool SdlRenderer::FindDamage(DamageRegion& damage) {
    FindDamageBelow(damage, lastPlan_.size(), plan_.size());
    return true;
}

// Compares the first `beforeCount` commands of the last frame with the first `afterCount` of this
// one and adds the bounds of what has no partner. A label that moves from x 10 to 60 over to 20 to
// 70 damages both places: the old one to uncover, the new one to paint.
void SdlRenderer::FindDamageBelow(DamageRegion& damage, std::size_t beforeCount,
                                  std::size_t afterCount) const {
    struct Item {
        const DrawCommand* command;
        const Planned* planned;
    };
    // Commands that painted nothing are left out, so adding or removing an invisible one causes no
    // damage. The items point into the lists and plans and must not outlive this call.
    const auto drawnItems = [](const DrawList& list, const std::vector<Planned>& plan,
                               std::size_t count) {
        std::vector<Item> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (plan[i].drawn)
                items.push_back({&list.commands[i], &plan[i]});
        }
        return items;
    };
    const std::vector<Item> before = drawnItems(lastFrame_, lastPlan_, beforeCount);
    const std::vector<Item> after = drawnItems(frame_, plan_, afterCount);
    // Hashes find likely partners and the full comparison confirms them, so a hash collision
    // cannot pass a change off as unchanged. Clip and bounds count too: the same command under a
    // narrower clip shows different pixels.
    const auto pairs = MatchInOrder(
        before, after, [](const Item& item) { return item.planned->hash; },
        [](const Item& a, const Item& b) {
            return a.planned->hash == b.planned->hash && a.planned->clip == b.planned->clip &&
                   a.planned->bounds == b.planned->bounds &&
                   SameDrawCommand(*a.command, *b.command);
        });
    std::vector<bool> keptBefore(before.size(), false), keptAfter(after.size(), false);
    for (const auto& [i, j] : pairs) {
        keptBefore[i] = true;
        keptAfter[j] = true;
    }
    // A change wholly under a command that hides it in both frames (kept, so the same in
    // both) shows nowhere; what is above that command still counts.
    const auto hiddenByKept = [](const std::vector<Item>& items, const std::vector<bool>& kept,
                                 std::size_t index) {
        const PixelRect& bounds = items[index].planned->bounds;
        // Only later commands are searched, as those are painted above. A change inside a kept
        // opaque panel's area is dropped; one reaching past its edge is added with its full
        // bounds.
        for (std::size_t k = index + 1; k < items.size(); ++k) {
            if (kept[k] && items[k].planned->hides.Contains(bounds) &&
                !items[k].planned->hides.Empty())
                return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!keptBefore[i] && !hiddenByKept(before, keptBefore, i))
            damage.Add(before[i].planned->bounds);
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (!keptAfter[j] && !hiddenByKept(after, keptAfter, j))
            damage.Add(after[j].planned->bounds);
    }
    // A command that cannot be drawn in part and meets the damage is drawn again whole; that
    // can make the damage meet further such commands.
    for (bool grew = true; grew;) {
        grew = false;
        // This frame's plan alone matters here, because the last frame's commands are not drawn
        // again.
        for (std::size_t i = 0; i < afterCount; ++i) {
            const Planned& planned = plan_[i];
            if (planned.drawn && planned.wholeOnly && damage.Swallow(planned.bounds))
                grew = true;
        }
    }
}

// Skips SDL when the clip is already in force. The direct pixel routines read currentClip_ rather
// than SDL's state, so clips must be set here, and code that changes SDL's clip directly must
// clear clipSet_. Right and bottom edges are exclusive: 10 to 30 is 20 wide.
void SdlRenderer::SetClip(const PixelRect& clip) {
    if (clipSet_ && clip == currentClip_)
        return;
    const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_.get(), &rect);
    currentClip_ = clip;
    clipSet_ = true;
}

// Counts the leading commands that are the same in both frames: if index 7 is the first to differ,
// the result is 7. This tells whether the saved layer still holds.
std::size_t SdlRenderer::UnchangedPrefix() const {
    if (!lastFrameValid_)
        return 0;
    const std::size_t n = std::min(plan_.size(), lastPlan_.size());
    std::size_t i = 0;
    for (; i < n; ++i) {
        const Planned& a = lastPlan_[i];
        const Planned& b = plan_[i];
        // Comparing `drawn` matters for text put off under a cover: the command stays the same
        // when its pixels become ready, but a layer made without them must not be reused.
        if (a.hash != b.hash || a.drawn != b.drawn || !(a.clip == b.clip) ||
            !(a.bounds == b.bounds) || !SameDrawCommand(lastFrame_.commands[i], frame_.commands[i]))
            break;
    }
    return i;
}

// Takes the cheapest route open: start at an opaque full-screen command, repair the layer beneath
// a cover, copy the layer as it is, or clear and draw from the bottom.
void SdlRenderer::DrawWholeFrame(bool layerUsable) {
    const PixelRect screen{0, 0, frameWidth_, frameHeight_};
    const std::size_t count = frame_.commands.size();
    const std::size_t prefix = layerUsable ? UnchangedPrefix() : 0;
    // Under a command that hides the whole screen nothing needs drawing.
    // Without partial redraw every command is drawn, as the reference partial frames match.
    if (const std::size_t seen = partialRedraw_ ? FirstSeenWithin(screen, count) : 0; seen > 0) {
        // The skipped commands include those in the layer, so it is dropped if they changed; an
        // unchanged layer can still serve once the cover goes.
        if (prefix < layerLength_)
            layerLength_ = 0;
        DrawCommandsWithin(screen, seen, count);
        return;
    }
    bool belowCoverMoved = false;
    if (layerUsable && DrawFromLayerBelowCover(belowCoverMoved))
        return;
    const std::size_t frameBytes =
        target_ ? static_cast<std::size_t>(target_->pitch) * target_->h : 0;
    std::size_t drawn = 0;
    // The layer can be copied whole only when the commands it was made from are all unchanged.
    // Commands SDL has queued are run first, or they would land on top of the copied pixels later.
    if (layerUsable && layer_ && layerLength_ > 0 && prefix >= layerLength_) {
        SDL_RenderFlush(renderer_.get());
        std::memcpy(target_->pixels, layer_->pixels, frameBytes);
        drawn = layerLength_;
        ++stats_.layerFrames;
    } else {
        ClearWithin(screen, false);
        layerLength_ = 0;
    }
    // What stayed the same, or what lies below a full-screen cover, is kept as a layer for
    // frames where the cover fades over it; when much below the cover changes too (a screen
    // fading in under it), only what stayed the same is worth keeping.
    const std::size_t keep = !layerUsable      ? 0
                             : belowCoverMoved ? prefix
                                               : std::max(prefix, TopFullScreenCommand());
    // Drawing stops at `keep` so the target holds exactly those commands when it is saved. With 12
    // unchanged commands and a cover at index 30, 30 are kept, or 12 if most of the screen below
    // is moving.
    if (keep > drawn) {
        DrawCommandsWithin(screen, drawn, keep);
        drawn = keep;
        // SDL may still hold queued commands; copying the pixels before they have run would save
        // an incomplete layer.
        FlushQueued();
        SDL_RenderFlush(renderer_.get());
        if (!layer_ || layer_->w != target_->w || layer_->h != target_->h)
            layer_.reset(SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32,
                                                        target_->format->format));
        // The copy takes the rows as one block, so both surfaces need the same pitch. Otherwise
        // layerLength_ is not raised, and the layer is not trusted for more than it held.
        if (layer_ && layer_->pitch == target_->pitch) {
            std::memcpy(layer_->pixels, target_->pixels, frameBytes);
            layerLength_ = keep;
        }
    }
    DrawCommandsWithin(screen, drawn, count);
}

// Finds the highest command whose bounds are the whole screen, translucent ones included, as a
// fading cover is. A result of 0 means there is none or it is the lowest; either way nothing lies
// beneath it.
std::size_t SdlRenderer::TopFullScreenCommand() const {
    const PixelRect screen{0, 0, frameWidth_, frameHeight_};
    for (std::size_t i = plan_.size(); i > 0; --i) {
        if (plan_[i - 1].drawn && plan_[i - 1].bounds == screen)
            return i - 1;
    }
    return 0;
}

void SdlRenderer::ClearWithin(const PixelRect& area, bool clearWithFill) {
    const SDL_Color clear = ToSdl(frame_.clearColor);
    SDL_Renderer* r = renderer_.get();
    // Blending is off so the clear colour replaces old pixels instead of mixing with them.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
    // SDL_RenderClear ignores the clip and would wipe the whole frame, so a partial redraw clears
    // its area with a filled rectangle.
    if (clearWithFill) {
        SetClip(area);
        const SDL_Rect rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_RenderFillRect(r, &rect);
    } else {
        SDL_RenderSetClipRect(r, nullptr);
        // The clip was removed behind SetClip's back, so its memory is reset and the next call
        // really sets one.
        clipSet_ = false;
        SDL_RenderClear(r);
    }
    queued_ = true;
}

void SdlRenderer::DrawFrameWithin(const PixelRect& area) {
    DrawFrameWithin(area, frame_.commands.size());
}

void SdlRenderer::DrawFrameWithin(const PixelRect& area, std::size_t to) {
    const std::size_t seen = FirstSeenWithin(area, to);
    // 0 stands for no hiding command or for the lowest one. Clearing is needed in the first case
    // and harmless in the second, where that command paints over it.
    if (seen == 0)
        ClearWithin(area, true);
    DrawCommandsWithin(area, seen, to);
}

// Looks down from `to` for the topmost command that hides the whole area: if that is command 12,
// commands 0 to 11 need no drawing there. The empty test matters because an empty rectangle must
// not count as hiding.
std::size_t SdlRenderer::FirstSeenWithin(const PixelRect& area, std::size_t to) const {
    for (std::size_t i = to; i > 0; --i) {
        const Planned& planned = plan_[i - 1];
        if (planned.drawn && !planned.hides.Empty() && planned.hides.Contains(area))
            return i - 1;
    }
    return 0;
}

// Compares what lay under the last frame's cover with what lies under this one's. Without a cover
// in both frames there is nothing to compare, and the answer is no.
bool SdlRenderer::MostBelowCoverChanged(std::size_t cover) const {
    if (cover == 0 || lastCover_ == 0 || lastCover_ > lastPlan_.size())
        return false;
    const PixelRect screen{0, 0, frameWidth_, frameHeight_};
    DamageRegion damage(screen);
    FindDamageBelow(damage, lastCover_, cover);
    return damage.Area() >= static_cast<std::int64_t>(kMostOfTheFrame * screen.Area());
}

// Restores the saved layer, redraws beneath the cover just where it differs, saves it again and
// paints the cover on top. Returns false before touching any pixel, so the caller can still choose
// another route.
bool SdlRenderer::DrawFromLayerBelowCover(bool& belowCoverMoved) {
    const PixelRect screen{0, 0, frameWidth_, frameHeight_};
    belowCoverMoved = false;
    if (!layer_ || layerLength_ == 0 || layerLength_ > lastPlan_.size() ||
        layer_->w != target_->w || layer_->h != target_->h || layer_->pitch != target_->pitch)
        return false;
    // A cover fading over a screen that moves beneath it: the screen is drawn again only
    // where it moved, and the cover over all of it.
    const std::size_t cover = TopFullScreenCommand();
    if (cover == 0)
        return false;
    DamageRegion damage(screen);
    // The layer matches the first layerLength_ commands of the last plan, so those are compared
    // with this frame's commands under the cover, whatever the two counts are.
    FindDamageBelow(damage, layerLength_, cover);
    if (damage.Area() >= static_cast<std::int64_t>(kMostOfTheFrame * screen.Area())) {
        // A layer kept below the cover's place tells nothing of what moved since last frame.
        belowCoverMoved = layerLength_ == lastCover_ || MostBelowCoverChanged(cover);
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(target_->pitch) * target_->h;
    SDL_RenderFlush(renderer_.get());
    std::memcpy(target_->pixels, layer_->pixels, frameBytes);
    for (const PixelRect& area : damage.Rects())
        DrawFrameWithin(area, cover);
    // The repaired pixels go back into the layer before the cover is drawn, or the cover would be
    // saved with them and applied again next frame.
    if (!damage.Empty()) {
        FlushQueued();
        SDL_RenderFlush(renderer_.get());
        std::memcpy(layer_->pixels, target_->pixels, frameBytes);
    }
    // With the damage repaired, the layer stands for the commands below this cover, even when
    // their number changed without changing a pixel.
    layerLength_ = cover;
    ++stats_.layerFrames;
    DrawCommandsWithin(screen, cover, plan_.size());
    return true;
}

// Paints the range `from` up to but not including `to`, in list order, since later commands lie on
// top. Each is clipped to both its own clip and the area, so nothing outside the damage is painted
// twice.
void SdlRenderer::DrawCommandsWithin(const PixelRect& area, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const Planned& planned = plan_[i];
        if (!planned.drawn || !planned.bounds.Overlaps(area))
            continue;
        SetClip(IntersectRects(planned.clip, area));
        DrawPlanned(frame_.commands[i], planned);
    }
}

void SdlRenderer::DrawPlanned(const DrawCommand& command, const Planned& planned) {
    switch (command.type) {
        case DrawCommand::Type::Fill:
            // A mapped fill that DrawMapped declines still reaches DrawQuad, so it is drawn one
            // way or the other.
            if (!planned.mapped || !DrawMapped(whitePixel_.get(), SDL_Rect{0, 0, 1, 1},
                                               command.quad, ToSdl(command.color), false))
                DrawQuad(nullptr, command.quad, command.uv, command.color);
            break;
        case DrawCommand::Type::Image:
            if (planned.mapped &&
                DrawMapped(
                    planned.picture->source.get(),
                    SourcePixels(command.uv, planned.picture->width, planned.picture->height),
                    command.quad, ToSdl(command.color), planned.picture->opaque))
                break;
            // The order of the tests matters: a picture of one colour becomes a fill whatever its
            // size, before stretching is considered. On a window, the other pictures reach the
            // last branch and SDL scales the texture.
            if (planned.picture->uniform && IsAxisAligned(command.quad))
                DrawUniform(*planned.picture, command.quad, command.color);
            else if (planned.scaled)
                DrawScaled(*planned.picture, command);
            else if (target_ && IsAxisAligned(command.quad))
                DrawUnscaled(*planned.picture, command);
            else
                DrawQuad(TextureOf(*planned.picture), command.quad, command.uv, command.color,
                         planned.picture->opaque);
            break;
        case DrawCommand::Type::Text:
            DrawText(command);
            break;
        default:
            break;
    }
}

void SdlRenderer::OutputSize(int& width, int& height) const {
    // Before the first frame in memory there is no renderer, and the size reads 0 x 0.
    width = height = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
}

Image SdlRenderer::ReadPixels() const {
    // A window's frame is available only if End was told to keep it; otherwise this image is
    // empty. In memory the target itself is converted to RGBA.
    if (window_)
        return keptFrame_;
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
    // The stored counters are copied, and cache sizes are read at the time of the call, so they
    // need no upkeep while drawing.
    RendererStats s = stats_;
    s.textCacheEntries = static_cast<std::int64_t>(texts_.Size());
    s.textCacheEvictions = static_cast<std::int64_t>(texts_.Evictions());
    s.texturesCached = static_cast<std::int64_t>(pictures_.size());
    return s;
}

// Picks one of three routes: a solid upright quad is filled, an upright picture read forwards is
// copied, and a turned, mirrored or backwards one goes through two triangles.
void SdlRenderer::DrawQuad(SDL_Texture* texture, const Quad& quad, const UvRect& uv, Color color,
                           bool opaque) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0)
        return;
    SDL_Renderer* r = renderer_.get();
    if (IsAxisAligned(quad)) {
        const SDL_FRect dst{quad[0].x, quad[0].y, quad[1].x - quad[0].x, quad[3].y - quad[0].y};
        if (!texture) {
            FillRect(dst, c);
            return;
        }
        // A copy cannot express a reversed source part, so reversed coordinates go on to the
        // geometry below, where the corners carry them.
        if (uv.u0 < uv.u1 && uv.v0 < uv.v1) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const SDL_Rect src = SourcePixels(uv, w, h);
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            // The geometry route turns blending on for opaque textures, so the mode is set again
            // here. Other textures keep the blending they were created with.
            if (opaque)
                SDL_SetTextureBlendMode(texture,
                                        c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(r, texture, &src, &dst);
            queued_ = true;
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
    // Corners run from top left clockwise, in the same order as the quad, and the indices split
    // them into two triangles that share the diagonal from corner 0 to 2.
    const SDL_FPoint uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {{quad[i].x, quad[i].y}, c, uvs[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, vertices, 4, kIndices, 6);
    queued_ = true;
}

void SdlRenderer::DrawScaled(PictureTexture& picture, const DrawCommand& command) {
    const SDL_Color c = ToSdl(command.color);
    const UvRect& uv = command.uv;
    if (c.a == 0 || !(uv.u0 < uv.u1 && uv.v0 < uv.v1))
        return;
    const Quad& q = command.quad;
    // Whole pixels as SDL places a copy: each of position and size cut to an integer.
    const SDL_Rect dst{static_cast<int>(q[0].x), static_cast<int>(q[0].y),
                       static_cast<int>(q[1].x - q[0].x), static_cast<int>(q[3].y - q[0].y)};
    // The source part is cut to the picture before the lookup, because the cut part is in the
    // cache key and PrepareScaled cuts it the same way.
    SDL_Rect part = SourcePixels(uv, picture.width, picture.height);
    const SDL_Rect whole{0, 0, picture.width, picture.height};
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&part, &whole, &part))
        return;
    ScaledPixels* scaled = ScaledPicture(picture, *command.texture, part, dst.w, dst.h);
    if (!scaled)
        return;
    // In memory the stretched copy is a surface and is written straight into the frame.
    if (scaled->surface) {
        CopyPixels(scaled->surface.get(), SDL_Rect{0, 0, dst.w, dst.h}, SDL_Point{dst.x, dst.y}, c,
                   picture.opaque);
        return;
    }
    SDL_Texture* texture = scaled->texture.get();
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(
        texture, picture.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_.get(), texture, nullptr, &dst);
    queued_ = true;
}

// Copies a part at its own size directly from the decoded picture, so no texture is made for it.
// The position is cut to whole pixels toward zero, as in DrawScaled.
void SdlRenderer::DrawUnscaled(PictureTexture& picture, const DrawCommand& command) {
    const SDL_Color c = ToSdl(command.color);
    const UvRect& uv = command.uv;
    if (c.a == 0 || !(uv.u0 < uv.u1 && uv.v0 < uv.v1) || !picture.source)
        return;
    SDL_Rect part = SourcePixels(uv, picture.width, picture.height);
    const SDL_Rect whole{0, 0, picture.width, picture.height};
    if (!SDL_IntersectRect(&part, &whole, &part))
        return;
    const Quad& q = command.quad;
    CopyPixels(picture.source.get(), part,
               SDL_Point{static_cast<int>(q[0].x), static_cast<int>(q[0].y)}, c, picture.opaque);
}

// Must run before pixels are written straight into target_: SDL may hold earlier commands in its
// queue and would otherwise paint them over the newer pixels. Code that queues a command sets
// queued_.
void SdlRenderer::FlushQueued() {
    if (queued_)
        SDL_RenderFlush(renderer_.get());
    queued_ = false;
}

// Works on target_ directly and so is for frames in memory. SDL's blitter is the fallback when the
// blending routines decline by returning false.
void SdlRenderer::CopyPixels(SDL_Surface* pixels, SDL_Rect part, SDL_Point at, SDL_Color tint,
                             bool opaque) {
    if (tint.a == 0)
        return;
    FlushQueued();
    const SDL_Rect clip{currentClip_.x0, currentClip_.y0, currentClip_.x1 - currentClip_.x0,
                        currentClip_.y1 - currentClip_.y0};
    // Opaque and unfaded needs no blending, which is most of a frame's cost for backdrops.
    const bool blend = !(opaque && tint.a == 255);
    if (blend && (BlendTinted(*pixels, part, *target_, at.x, at.y, clip, tint) ||
                  (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255 &&
                   BlendUntinted(*pixels, part, *target_, at.x, at.y, clip))))
        return;
    // A cached surface keeps the tint and mode of its last use, so all three are set before each
    // blit.
    SDL_SetSurfaceColorMod(pixels, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(pixels, tint.a);
    SDL_SetSurfaceBlendMode(pixels, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetClipRect(target_.get(), &clip);
    SDL_Rect to{at.x, at.y, part.w, part.h};
    SDL_BlitSurface(pixels, &part, target_.get(), &to);
    SDL_SetClipRect(target_.get(), nullptr);
}

// The texture is made at first use, so pictures drawn straight from their source in memory never
// need one. If creation fails the result is null and the next call tries again.
SDL_Texture* SdlRenderer::TextureOf(PictureTexture& picture) {
    if (!picture.texture && picture.source) {
        picture.texture.reset(SDL_CreateTexture(renderer_.get(), picture.source->format->format,
                                                SDL_TEXTUREACCESS_STATIC, picture.width,
                                                picture.height));
        if (picture.texture) {
            SDL_UpdateTexture(picture.texture.get(), nullptr, picture.source->pixels,
                              picture.source->pitch);
            SDL_SetTextureBlendMode(picture.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(picture.texture.get(), SDL_ScaleModeLinear);
        }
    }
    return picture.texture.get();
}

SDL_Texture* SdlRenderer::TextureOf(sdl::TexturePtr& texture, SDL_Surface* pixels) {
    if (!texture && pixels) {
        texture.reset(SDL_CreateTextureFromSurface(renderer_.get(), pixels));
        if (texture)
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    }
    return texture.get();
}

// Finds or makes a copy of a part at the given size; null means it could not be made. The pointer
// leads into a cache, so use it before another insertion, which may evict it.
SdlRenderer::ScaledPixels* SdlRenderer::ScaledPicture(PictureTexture& picture,
                                                      const TextureAsset& asset,
                                                      const SDL_Rect& part, int width, int height) {
    const ScaledKey key{picture.serial, part.x, part.y, part.w, part.h, width, height};
    // Four bytes a pixel plus a small allowance for the entry: 200 x 100 counts as 80064 bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4 + 64;
    if (ScaledPixels* kept = scaled_.Find(key))
        return kept;
    if (ScaledPixels* once = scaledOnce_.Find(key))
        return once;
    // Stretched in the picture's own texture format, as SDL stretches before it blends.
    const Uint32 format = picture.opaque ? textureFormat_ : blendedFormat_;
    if (!picture.source) {
        try {
            Image pixels = DecodeImage(asset.EncodedBytes(), asset.SourcePath());
            picture.source.reset(
                SDL_CreateRGBSurfaceWithFormat(0, pixels.Width(), pixels.Height(), 32, format));
            if (picture.source)
                SDL_ConvertPixels(pixels.Width(), pixels.Height(), SDL_PIXELFORMAT_RGBA32,
                                  pixels.Bytes().data(), pixels.Width() * 4, format,
                                  picture.source->pixels, picture.source->pitch);
        } catch (const std::exception& e) {
            Log::Error(std::string("Cannot draw picture ") + e.what());
        }
        // Marks the picture as failed when decoding or conversion leaves no source to stretch.
        if (!picture.source) {
            picture.failed = true;
            return nullptr;
        }
    }
    sdl::SurfacePtr stretched(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    SDL_Rect from = part;
    // SDL_SoftStretchLinear returns nonzero on failure, and its null rectangle means the whole
    // target. It needs both surfaces in the same 32-bit format.
    if (!stretched || SDL_SoftStretchLinear(picture.source.get(), &from, stretched.get(), nullptr))
        return nullptr;
    ScaledPixels pixels;
    if (target_) {
        pixels.surface = std::move(stretched);
    } else {
        pixels.texture.reset(
            SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STATIC, width, height));
        if (!pixels.texture || SDL_UpdateTexture(pixels.texture.get(), nullptr, stretched->pixels,
                                                 stretched->pitch) != 0)
            return nullptr;
    }
    ++stats_.scaledPicturesMade;
    // Stretched to another size the frame before, the part is moving: its copy is one-off. (In
    // one frame a part may be stretched to several sizes, as a sliced frame's edges are.)
    const ScaledKey partKey{picture.serial, part.x, part.y, part.w, part.h, 0, 0};
    // Emptying the whole map bounds it simply; the cost is that a moving part may be taken for a
    // still one once.
    if (lastStretch_.size() >= kMaxRememberedParts)
        lastStretch_.clear();
    LastStretch& last = lastStretch_[partKey];
    // A part 100 wide in frame 7 and 92 wide in frame 8 is moving, so its copy goes to the small
    // one-off cache. End raises framesDrawn before preparing ahead, so those copies count as the
    // coming frame's.
    const bool moving = last.frame >= 0 && last.frame + 1 == stats_.framesDrawn &&
                        (last.width != width || last.height != height);
    last = {stats_.framesDrawn, width, height};
    if (moving)
        return &scaledOnce_.Insert(key, std::move(pixels), bytes);
    return &scaled_.Insert(key, std::move(pixels), bytes);
}

void SdlRenderer::DrawUniform(const PictureTexture& picture, const Quad& quad, Color color) {
    const SDL_FRect dst{quad[0].x, quad[0].y, quad[1].x - quad[0].x, quad[3].y - quad[0].y};
    // A copy of fewer than one whole pixel draws nothing; a fill would draw one.
    if (static_cast<int>(dst.w) <= 0 || static_cast<int>(dst.h) <= 0)
        return;
    // The colour a tinted copy of the picture would have: the same arithmetic as SDL's blitter.
    const SDL_Color tint = ToSdl(color);
    const SDL_Color c = ModulateColor(picture.uniformColor, tint);
    if (c.a == 0)
        return;
    FillRect(dst, c);
}

// Direct mapping needs a frame in memory, a parallelogram and one of two pixel layouts. Planning
// and drawing share this test, so they agree on which commands can be redrawn in part.
bool SdlRenderer::CanMap(const SDL_Surface* pixels, const Quad& quad) const {
    return target_ && pixels && IsParallelogram(quad) &&
           (pixels->format->format == SDL_PIXELFORMAT_RGBA32 ||
            pixels->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// False means it was not drawn and the caller needs another route; a fully transparent tint
// returns true because there is nothing left to do.
bool SdlRenderer::DrawMapped(SDL_Surface* pixels, const SDL_Rect& part, const Quad& quad,
                             SDL_Color tint, bool opaque) {
    if (!CanMap(pixels, quad))
        return false;
    if (tint.a == 0)
        return true;
    // A part named backwards is the part named forwards on a quad mirrored the same way.
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {quad[i].x, quad[i].y};
    // For x = 10 and w = -4 the part becomes x = 6 and w = 4, and the left and right corners
    // change places, so the picture still appears mirrored.
    SDL_Rect forwards = part;
    if (forwards.w < 0) {
        forwards.x += forwards.w;
        forwards.w = -forwards.w;
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    if (forwards.h < 0) {
        forwards.y += forwards.h;
        forwards.h = -forwards.h;
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    FlushQueued();
    const SDL_Rect clip{currentClip_.x0, currentClip_.y0, currentClip_.x1 - currentClip_.x0,
                        currentClip_.y1 - currentClip_.y0};
    return BlendMapped(*pixels, forwards, corners, *target_, clip, tint, opaque);
}

void SdlRenderer::FillRect(const SDL_FRect& dst, SDL_Color c) {
    // Translucent fills in memory are blended directly, after the commands queued before them. If
    // BlendFill declines, the fill goes through SDL like the opaque ones.
    if (target_ && c.a != 255) {
        FlushQueued();
        // Whole pixels as SDL places a fill: position and size cut, at least one pixel.
        const SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y),
                            std::max(static_cast<int>(dst.w), 1),
                            std::max(static_cast<int>(dst.h), 1)};
        const SDL_Rect clip{currentClip_.x0, currentClip_.y0, currentClip_.x1 - currentClip_.x0,
                            currentClip_.y1 - currentClip_.y0};
        if (BlendFill(*target_, rect, clip, c))
            return;
    }
    SDL_Renderer* r = renderer_.get();
    // Opaque fills (backdrops) need no blending, which is the costly part in software.
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &dst);
    queued_ = true;
}

// Returns the cached line or rasterises and stores it; the result is never null but may have no
// fill. Needs fonts_ to be set, and the pointer should be used before another line is inserted.
SdlRenderer::TextTexture* SdlRenderer::TextFor(const TextRun& run, const TextStyle& style,
                                               int pixels, int outline, bool planning) {
    TextKey key{run.utf8, pixels, style.bold, run.underline, outline, fonts_->Generation()};
    if (TextTexture* kept = texts_.Find(key)) {
        // Each label counts once a frame, when the frame is planned.
        if (planning)
            ++stats_.textCacheHits;
        return kept;
    }
    ++stats_.textCacheMisses;
    TextRasterRequest request{run.utf8, pixels, style.bold, run.underline, outline};
    TextRaster raster = RasterizeText(*fonts_, request);
    TextTexture text;
    // The outline counts as much again as the fill: a 200 x 30 line with an outline is 64 + 24000
    // + 24000 = 48064 bytes.
    std::size_t bytes = 64;
    if (raster.fill) {
        text.width = raster.fill->w;
        text.height = raster.fill->h;
        text.left = raster.left;
        text.lineTop = raster.lineTop;
        bytes += static_cast<std::size_t>(text.width) * text.height * 4;
        if (raster.outline)
            bytes += static_cast<std::size_t>(text.width) * text.height * 4;
        // In memory the surfaces themselves are kept for direct blending. For a window they are
        // uploaded, and the surfaces are freed with `raster` on return.
        if (target_) {
            text.fillPixels = InTextFormat(std::move(raster.fill));
            text.outlinePixels = InTextFormat(std::move(raster.outline));
        } else {
            TextureOf(text.fill, raster.fill.get());
            TextureOf(text.outline, raster.outline.get());
        }
    }
    // Empty texts are cached too, so a blank label costs nothing either.
    return &texts_.Insert(key, std::move(text), bytes);
}

// Brings a line into the format SDL itself would choose for its texture. That is found once with a
// throwaway texture and remembered; if a conversion fails, the line is used as it is.
sdl::SurfacePtr SdlRenderer::InTextFormat(sdl::SurfacePtr line) {
    if (!line)
        return line;
    if (textFormat_ == SDL_PIXELFORMAT_UNKNOWN) {
        sdl::TexturePtr probe(SDL_CreateTextureFromSurface(renderer_.get(), line.get()));
        Uint32 format = line->format->format;
        if (probe)
            SDL_QueryTexture(probe.get(), &format, nullptr, nullptr, nullptr);
        textFormat_ = format;
    }
    if (line->format->format == textFormat_)
        return line;
    sdl::SurfacePtr converted(SDL_ConvertSurfaceFormat(line.get(), textFormat_, 0));
    return converted ? std::move(converted) : std::move(line);
}

// Repeats the placement done in planning, so the quads match the planned bounds and the lines come
// from the cache unless they were evicted in between.
void SdlRenderer::DrawText(const DrawCommand& command) {
    TextPlacement place(command);
    if (!fonts_ || !place.Valid())
        return;
    for (const TextRun& run : command.runs) {
        if (run.utf8.empty())
            continue;
        TextTexture* text = TextFor(run, command.style, place.pixels, place.outline, false);
        if (!text->fill && !text->fillPixels)
            continue;
        const Quad quad = place.QuadFor(run, text->left, text->lineTop, text->width, text->height);
        Color edge = command.style.outlineColor;
        // The outline fades with its run: at a run alpha of 0.5 it keeps half of its own alpha.
        edge.a *= run.color.a;
        if (DrawTextInMemory(*text, quad, ToSdl(run.color), ToSdl(edge)))
            continue;
        // The outline goes first so the fill lies on top of it.
        if (text->outline || text->outlinePixels)
            DrawQuad(TextureOf(text->outline, text->outlinePixels.get()), quad, UvRect{}, edge);
        DrawQuad(TextureOf(text->fill, text->fillPixels.get()), quad, UvRect{}, run.color);
    }
}

// Fill and outline must both qualify, so that the two layers of a line take the same route and
// stay aligned.
bool SdlRenderer::CanDrawTextInMemory(const TextTexture& text, const Quad& quad) const {
    return CanMap(text.fillPixels.get(), quad) &&
           (!text.outlinePixels || CanMap(text.outlinePixels.get(), quad));
}

bool SdlRenderer::DrawTextInMemory(const TextTexture& text, const Quad& quad, SDL_Color fill,
                                   SDL_Color edge) {
    if (!CanDrawTextInMemory(text, quad))
        return false;
    const SDL_Rect part{0, 0, text.width, text.height};
    if (IsAxisAligned(quad)) {
        // Whole pixels as SDL places a copy, so a line at about its own size is copied as SDL
        // would copy it.
        const SDL_Rect dst{static_cast<int>(quad[0].x), static_cast<int>(quad[0].y),
                           static_cast<int>(quad[1].x - quad[0].x),
                           static_cast<int>(quad[3].y - quad[0].y)};
        if (dst.w == text.width && dst.h == text.height) {
            const SDL_Point at{dst.x, dst.y};
            if (text.outlinePixels)
                CopyPixels(text.outlinePixels.get(), part, at, edge, false);
            CopyPixels(text.fillPixels.get(), part, at, fill, false);
            return true;
        }
        const Quad placed = RectQuad(dst);
        if (text.outlinePixels)
            DrawMapped(text.outlinePixels.get(), part, placed, edge, false);
        DrawMapped(text.fillPixels.get(), part, placed, fill, false);
        return true;
    }
    // A turned line uses the quad as it stands, without cutting to whole pixels, which would bend
    // its slope.
    if (text.outlinePixels)
        DrawMapped(text.outlinePixels.get(), part, quad, edge, false);
    DrawMapped(text.fillPixels.get(), part, quad, fill, false);
    return true;
}

}  // namespace eng
