#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// One face of an installed font file; `index` picks the face inside a collection (.ttc).
struct FontFace {
    std::string family;
    std::string file;
    int index = 0;
    bool bold = false;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// The installed fonts, as fontconfig knows them.
class FontCatalog {
  public:
    FontCatalog();
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // A face of exactly `family` (fontconfig's substitutes do not count); bold when asked and
    // installed, else none for bold.
    std::optional<FontFace> Find(std::string_view family, bool bold) const;
    // The best installed face that has a glyph for `cp`, for characters no chosen face has.
    std::optional<FontFace> FindCovering(char32_t cp) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The Debian package that installs a family we look for, for error messages.
std::string_view DebianPackageOfFamily(std::string_view family);

}  // namespace eng
