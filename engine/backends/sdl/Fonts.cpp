/*
 * Chooses faces for text, measures it and rasterises it. The constructor fills the fixed slots
 * from the catalog and orders them into a fallback chain for the language. Split cuts a text into
 * spans that one face can draw, adding extra slots for characters the chain lacks; Measure, Choose
 * and RasterizeText build on it. Sized faces come from Font, which caches them. A change of
 * language, or a face that later fails to open, rebuilds the chain, clears the measurements and
 * raises the generation.
 */
#include "engine/backends/sdl/Fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/backends/sdl/FontCatalog.h"
#include "engine/backends/sdl/FontFile.h"
#include "engine/backends/sdl/SdlHandles.h"
#include "engine/backends/sdl/TextRaster.h"
#include "engine/core/Log.h"
#include "engine/media/FontRuns.h"
#include "engine/media/Languages.h"
#include "engine/media/LruCache.h"
#include "engine/media/Utf8.h"

namespace eng {
namespace {

// Fixed face slots; faces found later for uncovered characters follow them.
enum Slot : int { kLatin, kDevanagari, kCjkSc, kCjkTc, kCjkJp, kCjkKr, kFirstExtra };

// Whether a face has a glyph does not depend on its size, so a small one is enough for asking.
constexpr int kProbeSize = 16;

// A slot is known by its position: the chain, the spans and extraFor hold indices, so slots may be
// appended but not removed or reordered.
struct FaceSlot {
    bool available = false;
    FontFace regular;
    std::optional<FontFace> bold;
    // HarfBuzz script for shaping; Devanagari needs it to form conjuncts.
    const char* script = nullptr;
    // Opened when the face is first asked about a character: most texts never reach the CJK
    // and Devanagari faces, whose files are large.
    sdl::FontPtr probe;
    // Set at the first attempt, whatever its result, so a face that fails is not opened again for
    // probing.
    bool probeTried = false;
};

// An open face at one size keeps its glyphs rasterised, which makes a new line at that size
// fast, so faces are kept per size; what one holds grows with its file (a CJK collection's
// open face holds megabytes, a Latin one a few hundred kilobytes), so they are kept within a
// budget of bytes estimated from the file.
constexpr std::size_t kMaxOpenFaces = 64;
constexpr std::size_t kOpenFaceBytes = 24u << 20;

// A base of 256 KiB plus an eighth of the file: a 16 MiB collection costs 2.25 MiB, so ten of them
// fit the 24 MiB budget. A file whose size cannot be read costs the base alone.
std::size_t OpenFaceCost(const std::string& file) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    return (256u << 10) + (ec ? 0 : static_cast<std::size_t>(bytes) / 8);
}

// The outline is part of the key because it is set on the open font itself, so fill and stroke
// need separate ones.
struct FontKey {
    int slot;
    bool bold;
    int pixels;
    int outline;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

// Pixel sizes reach at most 1024 and so occupy bits 16 to 26, clear of bold at bit 39 and the slot
// from bit 40.
struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        return std::hash<long long>()((static_cast<long long>(k.slot) << 40) ^
                                      (static_cast<long long>(k.bold) << 39) ^
                                      (static_cast<long long>(k.pixels) << 16) ^ k.outline);
    }
};

// Holds no language, so the measurements must be cleared whenever the chain changes.
struct MeasureKey {
    std::string utf8;
    int pixels;
    bool bold;
    friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
};

struct MeasureKeyHash {
    std::size_t operator()(const MeasureKey& k) const {
        return std::hash<std::string>()(k.utf8) ^ (std::hash<int>()(k.pixels) << 1) ^ k.bold;
    }
};

// Rounds to the nearest whole pixel, so 15.5 becomes 16, and raises zero or negative sizes to 1.
int PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 1024);
}

int SlotOfRegion(CjkRegion region) {
    switch (region) {
        case CjkRegion::TraditionalChinese:
            return kCjkTc;
        case CjkRegion::Japanese:
            return kCjkJp;
        case CjkRegion::Korean:
            return kCjkKr;
        case CjkRegion::SimplifiedChinese:
            break;
    }
    return kCjkSc;
}

}  // namespace

struct Fonts::Impl {
    sdl::TtfLibrary ttf;
    // Before the faces opened from them, so that they outlive every face.
    std::unordered_map<std::string, std::shared_ptr<const FontFile>> files;
    FontCatalog catalog;
    std::vector<FaceSlot> slots;
    std::vector<int> chain;
    int language = 3;
    std::uint64_t generation = 1;
    LruCache<FontKey, sdl::FontPtr, FontKeyHash> fonts{kMaxOpenFaces, kOpenFaceBytes};
    // What an open face of each file costs the budget, found once per file.
    std::unordered_map<std::string, std::size_t> faceCosts;
    // Each entry is inserted at cost 1, so both limits amount to 8192 texts.
    LruCache<MeasureKey, Vec2, MeasureKeyHash> measures{8192, 8192};
    // Characters no chain face has: the extra slot that has them, or -1.
    std::unordered_map<char32_t, int> extraFor;
    // Messages already logged, so a face that keeps failing is reported once.
    std::set<std::string> reportedFailures;

    // A face of `file` at `pixels`, read from the file's bytes in memory; null when it cannot
    // be opened (TTF_GetError tells why).
    TTF_Font* OpenFace(const std::string& file, int pixels, int index);
    void FindFixedFaces();
    void BuildChain();
    TTF_Font* Font(int slot, bool bold, int pixels, int outline);
    // The slot's face at the probe size, opened now if it was not; null when it cannot be.
    TTF_Font* Probe(FaceSlot& slot);
    int ExtraSlotFor(char32_t cp);
    std::vector<FontSpan> Split(std::string_view utf8);
    // The chain is not empty after construction: the Latin face is required there, and Probe does
    // not drop it.
    int Primary() const { return chain.front(); }
};

TTF_Font* Fonts::Impl::OpenFace(const std::string& file, int pixels, int index) {
    // A null result is kept in the map as well, so a file that could not be loaded is not tried
    // this way again and goes straight to opening by path.
    auto kept = files.find(file);
    if (kept == files.end())
        kept = files.emplace(file, FontFile::Open(file)).first;
    if (!kept->second)
        return TTF_OpenFontIndex(file.c_str(), pixels, index);
    // The 1 lets SDL_ttf close the stream together with the font; the bytes stay owned by files.
    return TTF_OpenFontIndexRW(kept->second->Stream(), 1, pixels, index);
}

void Fonts::Impl::FindFixedFaces() {
    struct Wanted {
        Slot slot;
        std::string family;
        const char* script;
    };
    const Wanted wanted[] = {
        {kLatin, "Noto Sans", nullptr},
        {kDevanagari, "Noto Sans Devanagari", "Deva"},
        {kCjkSc, std::string(CjkFamily(CjkRegion::SimplifiedChinese)), nullptr},
        {kCjkTc, std::string(CjkFamily(CjkRegion::TraditionalChinese)), nullptr},
        {kCjkJp, std::string(CjkFamily(CjkRegion::Japanese)), nullptr},
        {kCjkKr, std::string(CjkFamily(CjkRegion::Korean)), nullptr},
    };
    // Creates all the fixed slots as unavailable, so a missing family leaves a gap and the Slot
    // values remain valid indices.
    slots.resize(kFirstExtra);
    for (const Wanted& w : wanted) {
        FaceSlot& slot = slots[w.slot];
        slot.script = w.script;
        auto regular = catalog.Find(w.family, false);
        const std::string message = "Font \"" + w.family +
                                    "\" not found; install the Debian package " +
                                    std::string(DebianPackageOfFamily(w.family));
        // Only the Latin family is indispensable; without another one its slot is left out of the
        // chain.
        if (!regular) {
            if (w.slot == kLatin)
                throw FontError(message);
            Log::Error(message);
            continue;
        }
        // Must be set before Probe, which opens the file named here.
        slot.regular = *regular;
        // The first face draws almost every text; the others open on first use.
        if (w.slot == kLatin && !Probe(slot))
            throw FontError("Font \"" + w.family + "\" in " + regular->file +
                            " cannot be opened: " + TTF_GetError());
        // May stay empty; Font then thickens the regular face.
        slot.bold = catalog.Find(w.family, true);
        slot.available = true;
    }
}

TTF_Font* Fonts::Impl::Probe(FaceSlot& slot) {
    if (!slot.probeTried) {
        slot.probeTried = true;
        slot.probe.reset(OpenFace(slot.regular.file, kProbeSize, slot.regular.index));
        if (!slot.probe) {
            const std::string reason = "Font \"" + slot.regular.family + "\" in " +
                                       slot.regular.file + " cannot be opened: " + TTF_GetError();
            if (reportedFailures.insert(reason).second)
                Log::Error(reason);
            // Its text goes to the other faces from now on.
            if (slot.available && &slot != &slots.front()) {
                // Split works on its own copy of the chain, so a rebuild in the middle of it does
                // not shift the indices it is using.
                slot.available = false;
                BuildChain();
                measures.Clear();
                ++generation;
            }
        }
    }
    return slot.probe.get();
}

void Fonts::Impl::BuildChain() {
    const LanguageFontNeeds needs = FontNeedsOfLanguage(language);
    const int cjk = SlotOfRegion(needs.cjkRegion);
    std::vector<int> order;
    switch (needs.primary) {
        case PrimaryScript::Cjk:
            order = {cjk, kLatin, kDevanagari};
            break;
        case PrimaryScript::Devanagari:
            order = {kDevanagari, kLatin, cjk};
            break;
        case PrimaryScript::Latin:
            order = {kLatin, kDevanagari, cjk};
            break;
    }
    // Appends the CJK faces not placed yet. With Japanese first the order is kCjkJp, kLatin,
    // kDevanagari, then kCjkSc, kCjkTc and kCjkKr.
    for (int s : {kCjkSc, kCjkTc, kCjkJp, kCjkKr}) {
        if (std::find(order.begin(), order.end(), s) == order.end())
            order.push_back(s);
    }
    chain.clear();
    for (int s : order) {
        if (slots[s].available)
            chain.push_back(s);
    }
}

// The returned font belongs to the cache, and a later call may evict it, so callers finish with
// one before asking for the next. Null when the file cannot be opened.
TTF_Font* Fonts::Impl::Font(int slot, bool bold, int pixels, int outline) {
    const FontKey key{slot, bold, pixels, outline};
    if (sdl::FontPtr* kept = fonts.Find(key))
        return kept->get();
    const FaceSlot& face = slots[slot];
    const bool ownBold = bold && face.bold.has_value();
    const FontFace& file = ownBold ? *face.bold : face.regular;
    sdl::FontPtr font(OpenFace(file.file, pixels, file.index));
    if (!font) {
        const std::string message =
            "Font \"" + file.family + "\" in " + file.file + " cannot be opened: " + TTF_GetError();
        // The failure is not cached, so the next call tries again, but the same message is logged
        // once.
        if (reportedFailures.insert(message).second)
            Log::Error(message);
        return nullptr;
    }
    // Without a bold file, SDL_ttf emboldens the regular glyphs.
    if (bold && !ownBold)
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    if (outline > 0)
        TTF_SetFontOutline(font.get(), outline);
    if (face.script)
        TTF_SetFontScriptName(font.get(), face.script);
    auto cost = faceCosts.find(file.file);
    if (cost == faceCosts.end())
        cost = faceCosts.emplace(file.file, OpenFaceCost(file.file)).first;
    return fonts.Insert(key, std::move(font), cost->second).get();
}

int Fonts::Impl::ExtraSlotFor(char32_t cp) {
    if (auto it = extraFor.find(cp); it != extraFor.end())
        return it->second;
    int found = -1;
    if (auto face = catalog.FindCovering(cp)) {
        // Another character may already have brought in this face, which is recognised by file and
        // index.
        for (int s = kFirstExtra; s < static_cast<int>(slots.size()); ++s) {
            if (slots[s].regular.file == face->file && slots[s].regular.index == face->index)
                found = s;
        }
        if (found < 0) {
            FaceSlot slot;
            slot.probeTried = true;
            slot.probe.reset(OpenFace(face->file, kProbeSize, face->index));
            // The opened face is asked as well, since the catalog's answer alone does not show
            // that SDL_ttf can provide the glyph.
            if (slot.probe && TTF_GlyphIsProvided32(slot.probe.get(), cp)) {
                slot.available = true;
                slot.regular = *face;
                // Growing the vector can move the slots, so no reference to one may be held across
                // this call.
                slots.push_back(std::move(slot));
                found = static_cast<int>(slots.size()) - 1;
            }
        }
    }
    // A result of -1 is remembered too, so the catalog is searched once for a character that no
    // font has.
    extraFor[cp] = found;
    return found;
}

std::vector<FontSpan> Fonts::Impl::Split(std::string_view utf8) {
    // The chain first, then every extra face found so far for characters the chain lacks.
    std::vector<int> faces = chain;
    // Takes an index into faces, not a slot number. A face that cannot be opened counts as having
    // no glyphs.
    auto hasGlyph = [&faces, this](int i, char32_t cp) {
        TTF_Font* probe = Probe(slots[faces[i]]);
        return probe && TTF_GlyphIsProvided32(probe, cp) != 0;
    };
    std::vector<FontSpan> spans;
    // Repeats the split while uncovered characters bring in new faces. A face is appended only if
    // it is not in the list yet, so the loop ends once a pass finds nothing new.
    for (;;) {
        spans = SplitByFont(utf8, static_cast<int>(faces.size()), hasGlyph);
        bool added = false;
        for (const FontSpan& span : spans) {
            if (span.font >= 0)
                continue;
            for (char32_t cp : DecodeUtf8(span.utf8)) {
                const int extra = ExtraSlotFor(cp);
                if (extra >= 0 && std::find(faces.begin(), faces.end(), extra) == faces.end()) {
                    faces.push_back(extra);
                    added = true;
                }
            }
        }
        if (!added)
            break;
    }
    // Turns positions in faces into slot numbers. With Korean first and all faces present the
    // chain is 5, 0, 1, 2, 3, 4, so position 1 becomes slot 0. Uncovered spans keep -1.
    for (FontSpan& span : spans)
        span.font = span.font >= 0 ? faces[span.font] : -1;
    return spans;
}

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {
    // Has to come first, as BuildChain takes only the slots marked available here.
    impl_->FindFixedFaces();
    impl_->BuildChain();
}

Fonts::~Fonts() = default;

void Fonts::SetLanguage(int languageNumber) {
    if (languageNumber == impl_->language)
        return;
    // Open faces are kept, since they are cached by slot and a slot's meaning does not depend on
    // the language.
    impl_->language = languageNumber;
    impl_->BuildChain();
    impl_->measures.Clear();
    ++impl_->generation;
}

// Looks at probes only, so a face that has not been asked about a character yet is missing from
// the list.
std::vector<std::string> Fonts::OpenFamilies() const {
    std::vector<std::string> out;
    for (const FaceSlot& slot : impl_->slots) {
        if (slot.probe && std::find(out.begin(), out.end(), slot.regular.family) == out.end())
            out.push_back(slot.regular.family);
    }
    return out;
}

int Fonts::Language() const {
    return impl_->language;
}

std::uint64_t Fonts::Generation() const {
    return impl_->generation;
}

Vec2 Fonts::Measure(const std::string& utf8, const TextStyle& style) {
    const int pixels = PixelSize(style.size);
    // Uses the rounded size, so 15.6 and 16.2 share one entry.
    MeasureKey key{utf8, pixels, style.bold};
    if (Vec2* kept = impl_->measures.Find(key))
        return *kept;
    TTF_Font* primary = impl_->Font(impl_->Primary(), style.bold, pixels, 0);
    // The height comes from the primary face alone, so an empty text still has the height of a
    // line and taller fallback faces do not change it.
    Vec2 size{0.0f, primary ? static_cast<float>(TTF_FontHeight(primary)) : 0.0f};
    for (const FontSpan& span : impl_->Split(utf8)) {
        // Uncovered spans are measured with the primary face, the one RasterizeText draws them
        // with.
        TTF_Font* font =
            impl_->Font(span.font >= 0 ? span.font : impl_->Primary(), style.bold, pixels, 0);
        int w = 0;
        int h = 0;
        if (font && TTF_SizeUTF8(font, span.utf8.c_str(), &w, &h) == 0)
            size.x += static_cast<float>(w);
    }
    // Inserted after Split, which may clear this cache when a face fails to open.
    impl_->measures.Insert(std::move(key), size, 1);
    return size;
}

float Fonts::LineHeight(const TextStyle& style) {
    TTF_Font* primary = impl_->Font(impl_->Primary(), style.bold, PixelSize(style.size), 0);
    // The style's own size stands in when the primary face cannot be opened.
    return primary ? static_cast<float>(TTF_FontLineSkip(primary)) : style.size;
}

std::vector<FontChoice> Fonts::Choose(std::string_view utf8, bool bold) {
    std::vector<FontChoice> out;
    for (const FontSpan& span : impl_->Split(utf8)) {
        FontChoice choice;
        choice.utf8 = span.utf8;
        choice.covered = span.font >= 0;
        // An uncovered span names the primary face, with covered telling the two cases apart.
        const FaceSlot& slot = impl_->slots[choice.covered ? span.font : impl_->Primary()];
        const FontFace& face = bold && slot.bold ? *slot.bold : slot.regular;
        choice.family = face.family;
        choice.file = face.file;
        choice.faceIndex = face.index;
        out.push_back(std::move(choice));
    }
    return out;
}

namespace {

sdl::SurfacePtr TransparentWhiteCanvas(int width, int height) {
    sdl::SurfacePtr canvas(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (canvas) {
        // White under zero alpha, so blending glyph edges onto it keeps them white.
        SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    }
    return canvas;
}

// A rendered span and its top left corner, measured from the start of the text and the top of the
// primary face's line.
struct Placed {
    sdl::SurfacePtr surface;
    int x = 0;
    int y = 0;
};

}  // namespace

// Works in two passes: the first renders each span and grows a box around the results, the second
// copies them onto canvases of that size. The raster comes back empty when the primary face cannot
// be opened, or when nothing was rendered and no underline is asked for.
TextRaster RasterizeText(Fonts& fonts, const TextRasterRequest& request) {
    Fonts::Impl& impl = fonts.Internals();
    const int pixels = std::clamp(request.pixelSize, 1, 1024);
    const int outline = std::max(request.outlinePixels, 0);
    TextRaster raster;
    TTF_Font* primary = impl.Font(impl.Primary(), request.bold, pixels, 0);
    if (!primary)
        return raster;
    const int ascent = TTF_FontAscent(primary);
    const int lineHeight = TTF_FontHeight(primary);
    const SDL_Color white{255, 255, 255, 255};

    std::vector<Placed> fills;
    std::vector<Placed> outlines;
    int x = 0;
    // The box starts at the full line height, so low glyphs still give a full line; its minimums
    // go below zero when a taller face or an outline reaches past the origin.
    int minX = 0, minY = 0, maxX = 0, maxY = lineHeight;
    auto grow = [&](const Placed& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + p.surface->w);
        maxY = std::max(maxY, p.y + p.surface->h);
    };
    for (const FontSpan& span : impl.Split(request.utf8)) {
        const int slot = span.font >= 0 ? span.font : impl.Primary();
        TTF_Font* font = impl.Font(slot, request.bold, pixels, 0);
        if (!font)
            continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, span.utf8.c_str(), &w, &h);
        // Align every face's baseline with the primary face's.
        const int top = ascent - TTF_FontAscent(font);
        Placed fill{sdl::SurfacePtr(TTF_RenderUTF8_Blended(font, span.utf8.c_str(), white)), x,
                    top};
        if (fill.surface) {
            if (outline > 0) {
                // If the stroke cannot be opened or rendered, the span keeps its fill and merely
                // lacks an outline.
                if (TTF_Font* stroke = impl.Font(slot, request.bold, pixels, outline)) {
                    Placed edge{
                        sdl::SurfacePtr(TTF_RenderUTF8_Blended(stroke, span.utf8.c_str(), white)),
                        0, 0};
                    if (edge.surface) {
                        // Centres the edge on its fill: an edge 44 wide around a fill 40 wide
                        // starts 2 pixels further left.
                        edge.x = x - (edge.surface->w - fill.surface->w) / 2;
                        edge.y = top - (edge.surface->h - fill.surface->h) / 2;
                        grow(edge);
                        outlines.push_back(std::move(edge));
                    }
                }
            }
            grow(fill);
            fills.push_back(std::move(fill));
        }
        // Advances by the measured width even if rendering failed, so the following spans keep
        // their places.
        x += w;
    }
    // The advance can exceed the rendered surfaces, and the canvas has to cover it too.
    maxX = std::max(maxX, x);
    if (fills.empty() && !request.underline)
        return raster;
    // At 48 pixels the line is 3 thick and starts 4 below the baseline; both values are at least
    // 1, so it stays visible at small sizes.
    const int thickness = std::max(1, static_cast<int>(std::lround(pixels / 16.0)));
    const int underlineOffset = ascent + std::max(1, pixels / 10);
    if (request.underline) {
        // The underline's outline reaches past both ends and below, so the box must grow before
        // the canvases are made.
        minX = std::min(minX, -outline);
        maxX = std::max(maxX, x + outline);
        maxY = std::max(maxY, underlineOffset + thickness + outline);
    }

    const int width = std::max(1, maxX - minX);
    const int height = std::max(1, maxY - minY);
    // Where the text's origin lies inside the canvas: a box starting at -2, -6 puts it at 2, 6,
    // which moves the smallest coordinates to 0.
    raster.left = -minX;
    raster.lineTop = -minY;
    raster.fill = TransparentWhiteCanvas(width, height);
    if (!raster.fill)
        return {};
    for (Placed& p : fills) {
        // Blending keeps the transparent parts of one span from erasing a neighbour it overlaps.
        SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{p.x + raster.left, p.y + raster.lineTop, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface.get(), nullptr, raster.fill.get(), &at);
    }
    const int underlineY = raster.lineTop + underlineOffset;
    if (request.underline) {
        SDL_Rect bar{raster.left, underlineY, x, thickness};
        SDL_FillRect(raster.fill.get(), &bar, SDL_MapRGBA(raster.fill->format, 255, 255, 255, 255));
    }
    if (outline > 0) {
        raster.outline = TransparentWhiteCanvas(width, height);
        // If this canvas cannot be made, the raster is still returned with its fill alone.
        if (raster.outline) {
            for (Placed& p : outlines) {
                SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
                SDL_Rect at{p.x + raster.left, p.y + raster.lineTop, p.surface->w, p.surface->h};
                SDL_BlitSurface(p.surface.get(), nullptr, raster.outline.get(), &at);
            }
            if (request.underline) {
                // Grows the bar by the outline on each side: 3 thick with an outline of 2 becomes
                // 7.
                SDL_Rect bar{raster.left - outline, underlineY - outline, x + 2 * outline,
                             thickness + 2 * outline};
                SDL_FillRect(raster.outline.get(), &bar,
                             SDL_MapRGBA(raster.outline->format, 255, 255, 255, 255));
            }
        }
    }
    return raster;
}

}  // namespace eng
