/*
 * Compares the engine's number formatting with std::to_chars and its decimal parser with a table
 * of accepted and rejected texts. Formatting is tried on picked values and on random bit patterns,
 * for double and float alike. The last test joins the two halves by parsing what the formatter
 * wrote and expecting the same number. The random tests use fixed seeds, so a failure repeats on
 * the next run.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference where the standard library has it: the text must match to_chars exactly.
template <typename T>
std::string ToChars(T value) {
    // The shortest form of a double takes at most 24 characters, so 64 leaves room.
    char buffer[64];
    const auto [end, err] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return err == std::errc() ? std::string(buffer, end) : "?";
}

TEST(NumberText, MatchesToCharsOnChosenValues) {
    // to_chars picks the shorter of plain and exponent notation, and plain on a tie, so many
    // values sit near that switch: 1e5 becomes "1e+05" but 123456 stays plain, and 0.001 stays
    // plain while 1e-4 becomes "1e-04". The last value is 2^53 + 1, which a double cannot hold and
    // rounds to 9007199254740992.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.5,
                             2.5,
                             100.0,
                             1e5,
                             123456.0,
                             1e15,
                             1e16,
                             1e17,
                             1e20,
                             1e21,
                             1e-3,
                             1e-4,
                             1e-5,
                             1e-7,
                             3.14159,
                             -2.75e-9,
                             1.0 / 3,
                             2e300,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             123.456e7,
                             9007199254740993.0};
    for (double v : values) {
        EXPECT_EQ(eng::ShortestNumberText(v), ToChars(v)) << "double " << ToChars(v);
        // The float needs its own digits: a third is 0.3333333333333333 as double but 0.33333334
        // as float. Values outside the float range, such as 2e300, are left out.
        const auto f = static_cast<float>(v);
        if (std::isfinite(f)) {
            EXPECT_EQ(eng::ShortestNumberText(f), ToChars(f)) << "float " << ToChars(f);
        }
    }
}

TEST(NumberText, MatchesToCharsOnRandomBits) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values spread the numbers over all exponents, very small
        // and very large ones included.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) {
            ASSERT_EQ(eng::ShortestNumberText(d), ToChars(d));
        }
        const auto bits32 = static_cast<std::uint32_t>(bits >> 13);
        float f;
        std::memcpy(&f, &bits32, sizeof f);
        if (std::isfinite(f)) {
            ASSERT_EQ(eng::ShortestNumberText(f), ToChars(f));
        }
    }
}

TEST(NumberText, NonFiniteValuesHaveNames) {
    EXPECT_EQ(eng::ShortestNumberText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(eng::ShortestNumberText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(eng::ShortestNumberText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ParseDecimal, ReadsWhatFromCharsReadsAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Digits may be absent on one side of the point but not on both, and an exponent needs at
    // least one digit. A plus sign is accepted only in the exponent. The whole text must be used
    // up, so "1 " and "1.2.3" fail, and 1e999 is too large for a double.
    const Case cases[] = {
        {"0", true, 0.0},    {"12", true, 12.0},    {"-0.5", true, -0.5}, {".5", true, 0.5},
        {"5.", true, 5.0},   {"1e3", true, 1000.0}, {"1E-2", true, 0.01}, {"2.5e+1", true, 25.0},
        {"", false, 0},      {"-", false, 0},       {".", false, 0},      {"+1", false, 0},
        {" 1", false, 0},    {"1 ", false, 0},      {"1e", false, 0},     {"1e+", false, 0},
        {"0x10", false, 0},  {"inf", false, 0},     {"nan", false, 0},    {"1.2.3", false, 0},
        {"1e999", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        // A marker that no case has as its value, to show whether a rejected text touched the
        // output.
        double out = -123.0;
        EXPECT_EQ(eng::ParseDecimal(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        } else {
            EXPECT_EQ(out, -123.0) << "a rejected text leaves the value: " << c.text;
        }
    }
}

TEST(ParseDecimal, ReadsBackEveryShortestText) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Zero is kept, but infinities, NaN and nonzero values below the smallest normal double
        // are passed over.
        if (!std::isfinite(d) || (d != 0.0 && std::fabs(d) < std::numeric_limits<double>::min()))
            continue;
        double back = 0.0;
        ASSERT_TRUE(eng::ParseDecimal(eng::ShortestNumberText(d), back));
        // Exact equality is right here, because the shortest text still identifies one double.
        ASSERT_EQ(back, d);
    }
}

}  // namespace
