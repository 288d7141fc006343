#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/DrawList.h"

namespace eng {

// A font the game needs is not installed; the text names the Debian package to install.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which installed face draws one stretch of a text.
struct FontChoice {
    std::string utf8;
    std::string family;
    std::string file;
    int faceIndex = 0;
    // False when no installed face has these characters (they draw as empty boxes).
    bool covered = true;
};

// The text system: Noto Sans for Latin and Cyrillic, Noto Sans CJK in the regional form of the
// current language, Noto Sans Devanagari (shaped as Devanagari) for Hindi, and per-character
// fallback to any installed face for the rest. Measures text for layout and rasterises it
// for the renderer. Main thread only.
class Fonts final : public TextMeasurer {
  public:
    // Finds the faces with fontconfig. Throws FontError when Noto Sans is missing; other
    // missing faces are an error log line each and their text falls back to other fonts.
    Fonts();
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Language number 1..14; unknown numbers are treated like a Latin-script language.
    void SetLanguage(int languageNumber);
    int Language() const;
    // Changes whenever the same text may be drawn with other faces (a language change).
    std::uint64_t Generation() const;

    Vec2 Measure(const std::string& utf8, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override;

    // The faces that draw `utf8` in the current language, stretch by stretch.
    std::vector<FontChoice> Choose(std::string_view utf8, bool bold = false);

    // The families whose files have been opened so far: a face opens when it is first needed.
    std::vector<std::string> OpenFamilies() const;

    struct Impl;
    Impl& Internals() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
