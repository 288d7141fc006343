#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/sdl/FontCatalog.h"
#include "engine/media/Utf8.h"
#include "tests/engine/backends/SharedFonts.h"

namespace eng {
namespace {

using test::SharedFonts;

// Sets a language for one test and puts English back afterwards.
class FontsTest : public ::testing::Test {
  protected:
    ~FontsTest() override { SharedFonts().SetLanguage(3); }
    Fonts& fonts = SharedFonts();
};

std::string Families(const std::vector<FontChoice>& choices) {
    std::string out;
    for (const FontChoice& c : choices)
        out += (out.empty() ? "" : " | ") + c.family + (c.covered ? "" : " (missing)");
    return out;
}

TEST_F(FontsTest, EveryLanguageHasAFaceForItsOwnText) {
    struct Case {
        int language;
        const char* sample;
        const char* family;
    };
    const Case cases[] = {
        {1, "你好，世界", "Noto Sans CJK SC"},     {2, "繁體中文", "Noto Sans CJK TC"},
        {3, "Hello, world", "Noto Sans"},          {4, "こんにちは", "Noto Sans CJK JP"},
        {5, "안녕하세요", "Noto Sans CJK KR"},     {6, "¡Hola, señor!", "Noto Sans"},
        {7, "Français: élève, cœur", "Noto Sans"}, {8, "Größe", "Noto Sans"},
        {9, "नमस्ते", "Noto Sans Devanagari"},       {10, "Привет", "Noto Sans"},
        {11, "Português: ação", "Noto Sans"},      {12, "Nederlands: ĳs", "Noto Sans"},
        {13, "Türkçe: ğüşıöç", "Noto Sans"},       {14, "Svenska: åäö", "Noto Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        fonts.SetLanguage(c.language);
        const auto choices = fonts.Choose(c.sample);
        ASSERT_EQ(choices.size(), 1u) << Families(choices);
        EXPECT_EQ(choices[0].family, c.family);
        EXPECT_TRUE(choices[0].covered);
        EXPECT_EQ(choices[0].utf8, c.sample);
        TextStyle style;
        EXPECT_GT(fonts.Measure(c.sample, style).x, 0.0f);
    }
}

TEST_F(FontsTest, ChineseInsideOtherTextFallsBackInTheLanguagesRegionalForm) {
    struct Case {
        int language;
        const char* text;
        std::vector<std::string> families;
    };
    const Case cases[] = {
        {3, "Room 地下城 3", {"Noto Sans", "Noto Sans CJK SC"}},
        {10, "Комната 地下城", {"Noto Sans", "Noto Sans CJK SC"}},
        {4, "Room 地下城", {"Noto Sans CJK JP"}},
        {5, "방 地下城", {"Noto Sans CJK KR"}},
        {9, "कमरा 地下城 5", {"Noto Sans Devanagari", "Noto Sans CJK SC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fonts.SetLanguage(c.language);
        std::vector<std::string> families;
        std::string joined;
        for (const FontChoice& choice : fonts.Choose(c.text)) {
            EXPECT_TRUE(choice.covered);
            families.push_back(choice.family);
            joined += choice.utf8;
        }
        EXPECT_EQ(families, c.families);
        EXPECT_EQ(joined, c.text);
    }
}

TEST_F(FontsTest, HindiIsShapedIntoConjuncts) {
    fonts.SetLanguage(9);
    TextStyle style;
    style.size = 32;
    // "क्ष" shaped is one conjunct glyph; unshaped it is three glyphs side by side.
    const char* conjunct = "क्ष";
    float separate = 0.0f;
    for (char32_t cp : DecodeUtf8(conjunct)) {
        std::string one;
        AppendUtf8(one, cp);
        separate += fonts.Measure(one, style).x;
    }
    EXPECT_LT(fonts.Measure(conjunct, style).x, separate * 0.8f);
}

TEST_F(FontsTest, MeasureFollowsSizeBoldAndLanguage) {
    TextStyle small;
    small.size = 12;
    TextStyle large;
    large.size = 36;
    const Vec2 a = fonts.Measure("Tavern", small);
    const Vec2 b = fonts.Measure("Tavern", large);
    EXPECT_NEAR(b.x / a.x, 3.0f, 0.4f);
    EXPECT_GT(fonts.LineHeight(large), fonts.LineHeight(small));
    EXPECT_GE(fonts.LineHeight(large), b.y * 0.9f);
    TextStyle bold = large;
    bold.bold = true;
    EXPECT_GT(fonts.Measure("Tavern", bold).x, b.x);
    EXPECT_EQ(fonts.Choose("Tavern", true)[0].family, "Noto Sans");

    const auto before = fonts.Generation();
    fonts.SetLanguage(1);
    EXPECT_NE(fonts.Generation(), before);
    // Chinese sets Latin letters in the CJK face, whose metrics differ.
    EXPECT_NE(fonts.Measure("Tavern", large).y, b.y);
}

TEST_F(FontsTest, OtherScriptsFallBackToAnyInstalledFaceThatHasThem) {
    // Thai is in none of the chosen faces; fontconfig finds an installed face for it.
    const auto thai = fonts.Choose("Go ไทย");
    ASSERT_EQ(thai.size(), 2u) << Families(thai);
    EXPECT_EQ(thai[0].family, "Noto Sans");
    EXPECT_TRUE(thai[1].covered);
    EXPECT_NE(thai[1].family.find("Thai"), std::string::npos) << thai[1].family;

    // A private-use character no font has is reported as not covered, and measured anyway.
    const char* privateUse = "a\xF3\xB0\x80\x80";
    const auto missing = fonts.Choose(privateUse);
    ASSERT_EQ(missing.size(), 2u) << Families(missing);
    EXPECT_FALSE(missing[1].covered);
    EXPECT_GT(fonts.Measure(privateUse, TextStyle{}).x, fonts.Measure("a", TextStyle{}).x);
}

// Start-up opens only the first face; the others open with the first text that needs them.
TEST(FontsOpening, FacesOpenWhenTheirFirstTextIsMeasured) {
    Fonts fonts;
    fonts.SetLanguage(3);
    EXPECT_EQ(fonts.OpenFamilies(), std::vector<std::string>{"Noto Sans"});
    fonts.Measure("Gold 100", TextStyle{});
    EXPECT_EQ(fonts.OpenFamilies(), std::vector<std::string>{"Noto Sans"});
    const Vec2 size = fonts.Measure("金币", TextStyle{});
    EXPECT_GT(size.x, 0.0f);
    const std::vector<std::string> open = fonts.OpenFamilies();
    const auto isOpen = [&](const char* family) {
        return std::find(open.begin(), open.end(), family) != open.end();
    };
    EXPECT_TRUE(isOpen("Noto Sans CJK SC"));
    // The other regional forms come after it for Han in English, so they are never asked.
    for (const char* family : {"Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR"})
        EXPECT_FALSE(isOpen(family)) << family;
}

TEST(FontCatalog, FindsExactFamiliesOnlyAndFacesInsideCollections) {
    FontCatalog catalog;
    // fontconfig answers every query with some font; a substitute must not pass for the family.
    EXPECT_FALSE(catalog.Find("No Such Family Anywhere", false).has_value());
    const auto tc = catalog.Find("Noto Sans CJK TC", false);
    const auto sc = catalog.Find("Noto Sans CJK SC", false);
    ASSERT_TRUE(tc.has_value());
    ASSERT_TRUE(sc.has_value());
    EXPECT_EQ(tc->file, sc->file);  // one collection file, two faces in it
    EXPECT_NE(tc->index, sc->index);
    const auto bold = catalog.Find("Noto Sans", true);
    ASSERT_TRUE(bold.has_value());
    EXPECT_TRUE(bold->bold);
    EXPECT_NE(bold->file, catalog.Find("Noto Sans", false)->file);
    EXPECT_EQ(DebianPackageOfFamily("Noto Sans CJK KR"), "fonts-noto-cjk");
    EXPECT_EQ(DebianPackageOfFamily("Noto Sans Devanagari"), "fonts-noto-core");
}

}  // namespace
}  // namespace eng
