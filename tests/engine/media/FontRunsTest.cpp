/*
 * Tests how text is split into stretches that one font can draw, and how UTF-8 is decoded when
 * some bytes are malformed. The splitting runs against a made-up coverage function instead of real
 * fonts, so the expected font numbers follow from its ranges alone.
 */
#include <gtest/gtest.h>

#include "engine/media/FontRuns.h"
#include "engine/media/Utf8.h"

namespace eng {
namespace {

// Font 0 has ASCII only, font 1 has CJK and ASCII punctuation, font 2 has Cyrillic.
bool FakeCoverage(int font, char32_t cp) {
    switch (font) {
        case 0:
            return cp < 0x80;
        case 1:
            // Sharing the neutral ASCII characters with font 0 is what lets a space or digit stay
            // in a Chinese run.
            return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp < 0x80 && IsScriptNeutral(cp));
        case 2:
            return cp >= 0x400 && cp <= 0x4FF;
        default:
            return false;
    }
}

TEST(SplitByFont, GivesEachStretchTheFirstFontWithItsGlyphs) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<FontSpan> spans;
    };
    // The current font is kept for a neutral character if it has it, even though font 0 comes
    // first: " 3!" stays with font 1. Font 2 has no space, so after the Cyrillic letters " 1"
    // falls to font 0. A font of -1 marks text that no font covers.
    const Case cases[] = {
        {"one font", "Room 3", {{"Room 3", 0}}},
        {"Chinese inside English, space and digit stay with the Chinese run",
         "Room \xE5\x9C\xB0\xE4\xB8\x8B 3!",
         {{"Room ", 0}, {"\xE5\x9C\xB0\xE4\xB8\x8B 3!", 1}}},
        {"back to Latin after the Chinese", "\xE5\x9C\xB0 ok", {{"\xE5\x9C\xB0 ", 1}, {"ok", 0}}},
        {"a neutral character the current font lacks moves on",
         "\xD0\x9F\xD1\x80 1",
         {{"\xD0\x9F\xD1\x80", 2}, {" 1", 0}}},
        {"characters no font has",
         "a\xE0\xB8\x81"
         "b",
         {{"a", 0}, {"\xE0\xB8\x81", -1}, {"b", 0}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitByFont(c.text, 3, FakeCoverage), c.spans);
    }
}

TEST(DecodeUtf8, ReplacesEachMalformedByteAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> codePoints;
    };
    // The replacement goes byte by byte, not once per sequence: the two bytes left of a cut
    // three-byte character give two U+FFFD, and an encoded surrogate gives three.
    const Case cases[] = {
        {"mixed widths", "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80", {'a', 0xE9, 0x4F60, 0x1F600}},
        {"lone continuation", "a\x80z", {'a', 0xFFFD, 'z'}},
        {"truncated sequence at the end", "a\xE4\xBD", {'a', 0xFFFD, 0xFFFD}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.text), c.codePoints);
    }
    // Encoding the decoded characters must restore the same bytes, tried with widths of one to
    // four bytes.
    std::string round;
    for (char32_t cp : DecodeUtf8("a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80"))
        AppendUtf8(round, cp);
    EXPECT_EQ(round, "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace eng
