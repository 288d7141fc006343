/*
 * Finds font faces from a listing in the asset folder. The constructor reads the listing into
 * faces and starts FreeType; Find only compares names, while FindCovering opens faces to look for
 * a glyph. The opened vector runs parallel to faces by index, so both must keep the same length
 * and order.
 */
#include "engine/backends/sdl/FontCatalog.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"

// Where fontconfig is missing (a browser), the faces come with the assets: Fonts/fonts.txt in
// the asset folder lists them, a face a line: family|regular or bold|file|index.
namespace eng {

struct FontCatalog::Impl {
    std::vector<FontFace> faces;
    // Null when FreeType could not start; Find still works then, but FindCovering finds nothing.
    FT_Library library = nullptr;
    // One open face per listed face, opened on first need for coverage checks.
    std::vector<FT_Face> opened;
};

namespace {

// Empty fields are kept: "a||b" gives three fields, and an empty line gives one.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        // For the last field bar is npos, and the length that results is large enough for substr
        // to take the rest of the line.
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

}  // namespace

FontCatalog::FontCatalog() : impl_(std::make_unique<Impl>()) {
    const std::string folder = AppPaths::StreamingAssetsPath() + "/Fonts/";
    std::ifstream listing(folder + "fonts.txt");
    if (!listing)
        throw std::runtime_error("the font list " + folder + "fonts.txt cannot be read");
    std::string line;
    // Blank and rejected lines are counted too, so the logged number matches the file.
    for (int number = 1; std::getline(listing, line); ++number) {
        if (line.empty())
            continue;
        const auto fields = SplitFields(line);
        if (fields.size() != 4 || (fields[1] != "regular" && fields[1] != "bold")) {
            Log::Error(folder + "fonts.txt:" + std::to_string(number) +
                       ": not family|weight|file|index");
            continue;
        }
        FontFace face;
        face.family = fields[0];
        face.bold = fields[1] == "bold";
        face.file = folder + fields[2];
        // Text that is not a number gives 0, the file's first face.
        face.index = std::atoi(fields[3].c_str());
        impl_->faces.push_back(std::move(face));
    }
    impl_->opened.assign(impl_->faces.size(), nullptr);
    if (FT_Init_FreeType(&impl_->library) != 0)
        impl_->library = nullptr;
}

FontCatalog::~FontCatalog() {
    // Faces must be closed before the library they belong to.
    for (FT_Face face : impl_->opened) {
        if (face)
            FT_Done_Face(face);
    }
    if (impl_->library)
        FT_Done_FreeType(impl_->library);
}

// The name must match exactly, including case. A missing bold face gives nothing, not the regular
// one.
std::optional<FontFace> FontCatalog::Find(std::string_view family, bool bold) const {
    for (const FontFace& face : impl_->faces) {
        if (face.family == family && face.bold == bold)
            return face;
    }
    return std::nullopt;
}

// Tries the regular faces in listed order and returns the first one with the glyph.
std::optional<FontFace> FontCatalog::FindCovering(char32_t cp) const {
    if (!impl_->library)
        return std::nullopt;
    for (std::size_t i = 0; i < impl_->faces.size(); ++i) {
        const FontFace& face = impl_->faces[i];
        if (face.bold)
            continue;
        // An opened face stays open for later calls; one that fails is reset to null and tried
        // again next time.
        if (!impl_->opened[i] &&
            FT_New_Face(impl_->library, face.file.c_str(), face.index, &impl_->opened[i]) != 0) {
            impl_->opened[i] = nullptr;
            continue;
        }
        // Glyph index 0 is FreeType's answer for a character the face lacks.
        if (FT_Get_Char_Index(impl_->opened[i], static_cast<FT_ULong>(cp)) != 0)
            return face;
    }
    return std::nullopt;
}

std::string_view DebianPackageOfFamily(std::string_view family) {
    if (family.starts_with("Noto Sans CJK") || family.starts_with("Noto Serif CJK"))
        return "fonts-noto-cjk";
    return "fonts-noto-core";
}

}  // namespace eng
