/*
 * Answers font questions through fontconfig, with one configuration loaded in the constructor and
 * released in the destructor. Find asks for the best match and then checks that it really has the
 * family asked for. FindCovering walks a sorted list of fonts until one has the character. Both
 * turn the chosen pattern into a FontFace through FaceOf.
 */
#include "engine/backends/sdl/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <stdexcept>

namespace eng {

struct FontCatalog::Impl {
    FcConfig* config = nullptr;
};

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// A font can carry several family names, so they are compared in turn, ignoring case. The length
// check comes first because strncasecmp alone would take "Noto Sans CJK SC" for "Noto Sans".
bool HasFamily(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const auto* text = reinterpret_cast<const char*>(name);
        if (family.size() == std::char_traits<char>::length(text) &&
            strncasecmp(text, family.data(), family.size()) == 0)
            return true;
    }
    return false;
}

// The strings belong to the pattern and are copied, so the face outlives it. A pattern without a
// file gives no face.
std::optional<FontFace> FaceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // A missing index or weight leaves the default set above.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FontFace face;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        face.family = reinterpret_cast<const char*>(family);
    face.file = reinterpret_cast<const char*>(file);
    face.index = index;
    face.bold = weight >= FC_WEIGHT_BOLD;
    return face;
}

}  // namespace

FontCatalog::FontCatalog() : impl_(std::make_unique<Impl>()) {
    impl_->config = FcInitLoadConfigAndFonts();
    if (!impl_->config)
        throw std::runtime_error("fontconfig cannot load its configuration");
}

FontCatalog::~FontCatalog() {
    FcConfigDestroy(impl_->config);
}

std::optional<FontFace> FontCatalog::Find(std::string_view family, bool bold) const {
    // A string_view need not end in a null character, which fontconfig's strings require.
    const std::string name(family);
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects the configuration's rules and the defaults to be applied before a pattern
    // is matched.
    FcConfigSubstitute(impl_->config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(impl_->config, pattern.get(), &result));
    // The matcher returns the nearest font even when the family is not installed, so the name has
    // to be checked.
    if (!match || !HasFamily(match.get(), family))
        return std::nullopt;
    auto face = FaceOf(match.get());
    if (face) {
        // The face carries the name asked for, which may differ from the font's first name.
        face->family = name;
        // A family without a bold face matches with its regular one, which must not pass as bold.
        if (bold && !face->bold)
            return std::nullopt;
    }
    return face;
}

std::optional<FontFace> FontCatalog::FindCovering(char32_t cp) const {
    PatternPtr pattern(FcPatternCreate());
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, static_cast<FcChar32>(cp));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    // The pattern keeps its own reference to the set.
    FcCharSetDestroy(chars);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(impl_->config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters stay in the list.
    FcFontSet* sorted = FcFontSort(impl_->config, pattern.get(), FcFalse, nullptr, &result);
    if (!sorted)
        return std::nullopt;
    std::optional<FontFace> found;
    for (int i = 0; i < sorted->nfont && !found; ++i) {
        FcCharSet* has = nullptr;
        // The order expresses closeness only, so coverage is checked font by font.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, static_cast<FcChar32>(cp)))
            found = FaceOf(sorted->fonts[i]);
    }
    FcFontSetDestroy(sorted);
    return found;
}

std::string_view DebianPackageOfFamily(std::string_view family) {
    if (family.starts_with("Noto Sans CJK") || family.starts_with("Noto Serif CJK"))
        return "fonts-noto-cjk";
    return "fonts-noto-core";
}

}  // namespace eng
