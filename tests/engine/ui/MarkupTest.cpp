/*
 * Checks that markup text is split into spans of text, colour and underline, and that stripping
 * leaves just the text to show. A table row pairs an input with its whole expected span list, and
 * one parameterised test compares the two lists with ==, so a missing, extra or reordered span
 * fails as well as a wrong colour. The rows cover nested colours, underline, stray closing tags
 * and brackets that stay as text.
 */
#include <gtest/gtest.h>

#include "engine/ui/Markup.h"

namespace eng {
namespace {

const Color kRed = *Color::FromHex("ff0000");
const Color kGreen = *Color::FromHex("00ff00");
// FromHex's result is dereferenced at once, so the literal has to parse. The last two digits are
// alpha: 80 in hex is 128 of 255, about a half.
const Color kHalfBlue = *Color::FromHex("0000ff80");

struct MarkupCase {
    const char* name;
    const char* text;
    // In text order. An empty colour, {}, means that no colour tag is open at that point; the flag
    // after it is the underline.
    std::vector<MarkupSpan> spans;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, SplitsIntoSpans) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(ParseMarkup(c.text), c.spans);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(
        MarkupCase{"Plain", "Gold 100", {{"Gold 100", {}, false}}}, MarkupCase{"Empty", "", {}},
        MarkupCase{"ColourThenPop",
                   "Sword [00ff00]Lv.3[-] ok",
                   {{"Sword ", {}, false}, {"Lv.3", kGreen, false}, {" ok", {}, false}}},
        MarkupCase{
            "NestedColoursPopInOrder",
            "[ff0000]a[00ff00]b[-]c[-]d",
            {{"a", kRed, false}, {"b", kGreen, false}, {"c", kRed, false}, {"d", {}, false}}},
        MarkupCase{"PopWithNothingOpenIsConsumed", "[-]x[-]", {{"x", {}, false}}},
        MarkupCase{"UnclosedColourRunsToTheEnd", "[ff0000]all red", {{"all red", kRed, false}}},
        MarkupCase{"HexIsCaseInsensitiveAndMayCarryAlpha",
                   "[FF0000]a[0000ff80]b",
                   {{"a", kRed, false}, {"b", kHalfBlue, false}}},
        MarkupCase{"Underline", "[u]name[/u] rest", {{"name", {}, true}, {" rest", {}, false}}},
        MarkupCase{"UnderlineInsideColour",
                   "[00ff00][u]x[/u]y[-]",
                   {{"x", kGreen, true}, {"y", kGreen, false}}},
        MarkupCase{"StrayCloseUnderlineIsConsumed", "[/u]x", {{"x", {}, false}}},
        MarkupCase{
            "UnknownTagsStayAsText", "[b]bold[/b] [url=x]", {{"[b]bold[/b] [url=x]", {}, false}}},
        MarkupCase{"WrongLengthOrDigitsStayAsText",
                   "[12345][gg0000][ff00001]",
                   {{"[12345][gg0000][ff00001]", {}, false}}},
        MarkupCase{"UnclosedBracketStaysAsText", "a [ff0000 b", {{"a [ff0000 b", {}, false}}},
        MarkupCase{"BracketBeforeATag", "[[ff0000]x", {{"[", {}, false}, {"x", kRed, false}}},
        MarkupCase{"EmptyBracketsStayAsText", "[]", {{"[]", {}, false}}},
        MarkupCase{"SameStateMerges", "a[u][/u]b", {{"ab", {}, false}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(StripMarkupTest, KeepsOnlyTheShownText) {
    // The colour and underline tags go, while [b] is not a known tag and stays, together with the
    // space before it.
    EXPECT_EQ(StripMarkup("[00ff00]Lv.[u]3[/u][-] [b]"), "Lv.3 [b]");
}

}  // namespace
}  // namespace eng
