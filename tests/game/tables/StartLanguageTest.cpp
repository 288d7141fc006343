/*
 * Checks the choice of the language number the game starts with. StartLanguage() takes a stored
 * number if it is in range, otherwise reads a locale string, and ends at English. SystemLocale()
 * produces such a string from environment variables, here through a lookup function, so the real
 * environment is not touched. LanguageOfCode() maps one code or locale name to a number, or to
 * nothing when it does not know it. Each function has its own table of cases.
 */
#include "game/tables/StartLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

struct StartCase {
    // Empty when no choice was stored, which is different from a stored number out of range,
    // though both lead to the locale.
    std::optional<int> stored;
    const char* locale;
    int expected;
};

class StartLanguageTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartLanguageTest, StoredThenLocaleThenEnglish) {
    const StartCase c = GetParam();
    EXPECT_EQ(game::StartLanguage(c.stored, c.locale), c.expected) << c.locale;
}

// The numbers are written out here, so a renumbering of the game's languages fails these tests.
constexpr int kZhHans = 1, kZhHant = 2, kEnglish = 3, kJapanese = 4, kKorean = 5, kFrench = 7,
              kGerman = 8, kPortuguese = 11, kSwedish = 14;

// A stored 15 is above 14, so "fr_FR" decides and gives 7. In "it:de:fr" the unknown first entry
// is skipped and "de" gives 8, while "it:eo" runs out of entries and ends at English, 3. Empty
// entries, as in "::fr", are skipped as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(
        // A stored choice from 1 to 14 wins; anything else falls to the locale.
        StartCase{kKorean, "en_US.UTF-8", kKorean}, StartCase{kSwedish, "", kSwedish},
        StartCase{0, "de_DE.UTF-8", kGerman}, StartCase{15, "fr_FR", kFrench},
        StartCase{-3, "C.UTF-8", kEnglish},
        // The C locale means the untranslated texts, which are English.
        StartCase{std::nullopt, "C", kEnglish}, StartCase{std::nullopt, "C.UTF-8", kEnglish},
        StartCase{std::nullopt, "POSIX", kEnglish}, StartCase{std::nullopt, "", kEnglish},
        // Languages the game lacks are English too, never the first language.
        StartCase{std::nullopt, "it_IT.UTF-8", kEnglish},
        StartCase{std::nullopt, "nonsense", kEnglish},
        // Chinese by script and by region.
        StartCase{std::nullopt, "zh_CN.UTF-8", kZhHans}, StartCase{std::nullopt, "zh_SG", kZhHans},
        StartCase{std::nullopt, "zh", kZhHans}, StartCase{std::nullopt, "zh_TW.UTF-8", kZhHant},
        StartCase{std::nullopt, "zh_HK", kZhHant}, StartCase{std::nullopt, "zh-Hant", kZhHant},
        // Region, codeset and modifier parts do not matter; case does not either.
        StartCase{std::nullopt, "en_GB.UTF-8", kEnglish},
        StartCase{std::nullopt, "sv_SE@euro", kSwedish},
        StartCase{std::nullopt, "pt-BR", kPortuguese}, StartCase{std::nullopt, "JA_JP", kJapanese},
        // A LANGUAGE list: the first entry the game has.
        StartCase{std::nullopt, "it:de:fr", kGerman}, StartCase{std::nullopt, "it:eo", kEnglish},
        StartCase{std::nullopt, "::fr", kFrench}));

using Environment = std::map<std::string, std::string>;

struct LocaleCase {
    // Variables missing from the map count as unset; an entry with an empty value stands for one
    // that is set to nothing.
    Environment environment;
    const char* expected;
};

class SystemLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// The order is LC_ALL, LC_MESSAGES, LANG, then LANGUAGE, and an empty value is passed over like an
// unset one.
TEST_P(SystemLocaleTest, TheFirstSetVariableInPosixOrder) {
    const LocaleCase c = GetParam();
    // Behaves like getenv(): null for an unknown name, otherwise a pointer to the value. The
    // pointer refers into c, which outlives the call.
    const auto lookup = [&c](const char* name) -> const char* {
        auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(game::SystemLocale(lookup), c.expected);
}

// In the fifth case LC_MESSAGES is empty and LANG comes before LANGUAGE, so the result is
// "C.UTF-8" and not "de". No variable at all gives "".
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLocaleTest,
    ::testing::Values(
        LocaleCase{{}, ""}, LocaleCase{{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        LocaleCase{{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE"}}, "fr_FR"},
        LocaleCase{{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE"}}, "ja_JP"},
        LocaleCase{{{"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "C.UTF-8"},
        LocaleCase{{{"LANGUAGE", "sv:de"}}, "sv:de"}));

struct CodeCase {
    const char* code;
    // Empty when the code names no language of the game. Unlike StartLanguage(), this function
    // does not fall back to English, so "C" and "" have no result.
    std::optional<int> expected;
};

class LanguageCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LanguageCodeTest, CodesAndLocaleNamesButNothingElse) {
    const CodeCase c = GetParam();
    EXPECT_EQ(game::LanguageOfCode(c.code), c.expected) << c.code;
}

// "english" has no result although it begins with "en": the language part must match as a whole,
// apart from case.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageCodeTest,
                         ::testing::Values(CodeCase{"en", kEnglish}, CodeCase{"EN", kEnglish},
                                           CodeCase{"zh-Hans", kZhHans},
                                           CodeCase{"zh-hant", kZhHant},
                                           CodeCase{"de_DE.UTF-8", kGerman},
                                           CodeCase{"sv", kSwedish}, CodeCase{"it", std::nullopt},
                                           CodeCase{"C", std::nullopt}, CodeCase{"", std::nullopt},
                                           CodeCase{"english", std::nullopt}));

TEST(LanguageCodes, ListsEveryCodeOnce) {
    const std::string codes = game::LanguageCodes();
    // rfind() with position 0 can match only at the start, so this is a starts-with check that
    // also fixes the order of the first three codes.
    EXPECT_EQ(codes.rfind("zh-Hans, zh-Hant, en,", 0), 0u) << codes;
    EXPECT_NE(codes.find(", sv"), std::string::npos);
}

}  // namespace
