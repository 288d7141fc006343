/*
 * Checks how text is broken into lines and placed, first in the layout function alone and then
 * through labels drawn in a UI world. A fixed-width measurer makes widths simple sums, so the
 * expected positions can be worked out by hand. The table tests pass parsed markup to LayoutText
 * and compare runs. The label tests set up a label, build the draw list and read the text commands
 * and the label's size afterwards. One of them counts measurer calls to show when a kept layout is
 * used again.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/UIDrawList.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

struct ExpectedRun {
    // The text of one run, without the spaces that were dropped at a line break.
    std::string text;
    // Offset from the left edge of the layout, with the alignment already applied.
    float x;
    // Top of the line, growing downwards: line n, counted from 0, is at 10 x n.
    float y;
};

struct LayoutCase {
    const char* name;
    const char* text;
    // Width in pixels that a line may fill, where exactly full still fits; 0 turns wrapping off.
    float wrap;
    // Lines beyond this number are dropped; 0 sets no limit.
    int maxLines;
    TextAlignment alignment;
    std::vector<ExpectedRun> runs;
    // Kept apart from the runs because an empty line has no run: "a\n\nb" gives two runs on three
    // lines, and a trailing newline adds a line too.
    int lines;
};

// Size 10 with the fixed-width fake: every character 5 pixels wide, lines 10 pixels apart.
class LayoutTextTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTextTest, BreaksAndPlacesLines) {
    const LayoutCase& c = GetParam();
    FixedWidthMeasurer measurer(0.5f, 1.0f);
    TextStyle style;
    style.size = 10.0f;
    TextLayoutOptions options;
    options.wrapWidth = c.wrap;
    options.maxLines = c.maxLines;
    options.alignment = c.alignment;
    // The text goes through the markup parser first, so a row's text with a known tag in it would
    // be split into more runs.
    const TextLayout layout = LayoutText(ParseMarkup(c.text), style, measurer, options);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(layout.runs.size(), c.runs.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(layout.runs[i].utf8, c.runs[i].text) << "run " << i;
        EXPECT_FLOAT_EQ(layout.runs[i].origin.x, c.runs[i].x) << "run " << i;
        EXPECT_FLOAT_EQ(layout.runs[i].origin.y, c.runs[i].y) << "run " << i;
    }
    EXPECT_EQ(layout.lineCount, c.lines);
    // Height follows the line count, so empty lines take up room and an empty text is 0 high.
    EXPECT_FLOAT_EQ(layout.height, 10.0f * static_cast<float>(c.lines));
}

constexpr auto L = TextAlignment::Left;

// At 5 pixels a character, "aaa bbb" is 35 wide: in 40 it is centred at (40 - 35) / 2 = 2.5 and
// right-aligned at 5. Numbers such as 55/3000 are never split, even when wider than the line.
// Characters that may not start a line pull the one before down with them: "你好。" would be 15 wide
// in 10, so 好 moves to the next line. If nothing can move, the line overflows, as "チャー" does with
// 15 in 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTextTest,
    ::testing::Values(
        LayoutCase{"NoWrapKeepsOneLine", "aaa bbb ccc", 0, 0, L, {{"aaa bbb ccc", 0, 0}}, 1},
        LayoutCase{
            "WrapsAtSpaces", "aaa bbb ccc", 40, 0, L, {{"aaa bbb", 0, 0}, {"ccc", 0, 10}}, 2},
        LayoutCase{"ExactFitStaysOnTheLine", "aaa bbb", 35, 0, L, {{"aaa bbb", 0, 0}}, 1},
        LayoutCase{"SpacesAtABreakAreDropped",
                   "aaa     bbb",
                   30,
                   0,
                   L,
                   {{"aaa", 0, 0}, {"bbb", 0, 10}},
                   2},
        LayoutCase{"LongWordBreaksByCharacter",
                   "abcdefghij",
                   20,
                   0,
                   L,
                   {{"abcd", 0, 0}, {"efgh", 0, 10}, {"ij", 0, 20}},
                   3},
        LayoutCase{"LongWordAfterShortOneStartsANewLine",
                   "ab cdefgh",
                   20,
                   0,
                   L,
                   {{"ab", 0, 0}, {"cdef", 0, 10}, {"gh", 0, 20}},
                   3},
        LayoutCase{"NewlinesKeepEmptyLines", "a\n\nb", 0, 0, L, {{"a", 0, 0}, {"b", 0, 20}}, 3},
        LayoutCase{"TrailingNewlineOpensALine", "a\n", 0, 0, L, {{"a", 0, 0}}, 2},
        LayoutCase{"CarriageReturnsAreIgnored", "a\r\nb", 0, 0, L, {{"a", 0, 0}, {"b", 0, 10}}, 2},
        LayoutCase{"LeadingSpacesStay", "  a", 0, 0, L, {{"  a", 0, 0}}, 1},
        LayoutCase{"CjkBreaksBetweenCharacters",
                   "你好世界",
                   10,
                   0,
                   L,
                   {{"你好", 0, 0}, {"世界", 0, 10}},
                   2},
        LayoutCase{"CjkAfterLatin", "ab你好", 15, 0, L, {{"ab你", 0, 0}, {"好", 0, 10}}, 2},
        LayoutCase{"MaxLinesDropsTheRest", "aa bb cc", 10, 2, L, {{"aa", 0, 0}, {"bb", 0, 10}}, 2},
        LayoutCase{"CentredWithinTheWrapWidth",
                   "aaa bbb ccc",
                   40,
                   0,
                   TextAlignment::Center,
                   {{"aaa bbb", 2.5f, 0}, {"ccc", 12.5f, 10}},
                   2},
        LayoutCase{"RightAligned",
                   "aaa bbb ccc",
                   40,
                   0,
                   TextAlignment::Right,
                   {{"aaa bbb", 5, 0}, {"ccc", 25, 10}},
                   2},
        LayoutCase{"CentredWithoutWrapUsesTheWidestLine",
                   "aaaa\nbb",
                   0,
                   0,
                   TextAlignment::Center,
                   {{"aaaa", 0, 0}, {"bb", 5, 10}},
                   2},
        LayoutCase{"EmptyTextHasNoLines", "", 40, 0, L, {}, 0},
        LayoutCase{"NumberWithASlashOverflowsRatherThanBreak",
                   "1200/5000",
                   20,
                   0,
                   L,
                   {{"1200/5000", 0, 0}},
                   1},
        LayoutCase{"NumberMovesWholeToTheNextLine",
                   "ab 55/3000",
                   25,
                   0,
                   L,
                   {{"ab", 0, 0}, {"55/3000", 0, 10}},
                   2},
        LayoutCase{"NumberInsideCjkStaysWhole",
                   "进度55/3000",
                   30,
                   0,
                   L,
                   {{"进度", 0, 0}, {"55/3000", 0, 10}},
                   2},
        LayoutCase{"WordWithDigitsStillBreaksWhenTooLong",
                   "abc123def",
                   20,
                   0,
                   L,
                   {{"abc1", 0, 0}, {"23de", 0, 10}, {"f", 0, 20}},
                   3},
        LayoutCase{"LongVowelMarkNeverStartsALine",
                   "ヒーロー",
                   15,
                   0,
                   L,
                   {{"ヒー", 0, 0}, {"ロー", 0, 10}},
                   2},
        LayoutCase{"SmallKanaNeverStartsALine",
                   "チャージ",
                   10,
                   0,
                   L,
                   {{"チャー", 0, 0}, {"ジ", 0, 10}},
                   2},
        LayoutCase{"ClosingPunctuationGoesWithTheCharacterBefore",
                   "你好。世界",
                   10,
                   0,
                   L,
                   {{"你", 0, 0}, {"好。", 0, 10}, {"世界", 0, 20}},
                   3},
        LayoutCase{"OpeningBracketGoesWithTheCharacterAfter",
                   "你好「世界」",
                   15,
                   0,
                   L,
                   {{"你好", 0, 0}, {"「世", 0, 10}, {"界」", 0, 20}},
                   3},
        LayoutCase{"FullWidthParenthesesHoldOn",
                   "攻击（力）",
                   15,
                   0,
                   L,
                   {{"攻击", 0, 0}, {"（力）", 0, 10}},
                   2}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The rule that a number stays whole has to look across spans, not within one span at a time.
TEST(LayoutTextSpansTest, NumberSplitOverColoursStaysWhole) {
    FixedWidthMeasurer measurer(0.5f, 1.0f);
    TextStyle style;
    style.size = 10.0f;
    TextLayoutOptions options;
    // Room for two characters, while 12/50 needs five, 25 pixels. A break at the colour change
    // would fit "12" exactly and give two lines.
    options.wrapWidth = 10.0f;
    const TextLayout layout = LayoutText(ParseMarkup("[ff0000]12[-]/50"), style, measurer, options);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_EQ(layout.runs[0].utf8, "12");
    EXPECT_EQ(layout.runs[1].utf8, "/50");
    // The second run goes on where the first ends: two characters of 5 pixels.
    EXPECT_FLOAT_EQ(layout.runs[1].origin.x, 10.0f);
}

// A span that wraps becomes one run per line, and both must carry the colour and the underline
// state they came with.
TEST(LayoutTextSpansTest, ColouredSpanKeepsItsColourAcrossABreak) {
    FixedWidthMeasurer measurer(0.5f, 1.0f);
    TextStyle style;
    style.size = 10.0f;
    style.color = Color::White();
    TextLayoutOptions options;
    // "aaa bbb" takes 35 of the 40 pixels and " ccc" would make it 55, so the break falls inside
    // the coloured span.
    options.wrapWidth = 40.0f;
    const TextLayout layout =
        LayoutText(ParseMarkup("aaa [00ff00][u]bbb ccc[/u][-]"), style, measurer, options);
    const Color green = *Color::FromHex("00ff00");
    ASSERT_EQ(layout.runs.size(), 3u);
    // The space stays here since the line goes on after it; the one between bbb and ccc falls at
    // the break and is dropped.
    EXPECT_EQ(layout.runs[0].utf8, "aaa ");
    EXPECT_EQ(layout.runs[0].color, Color::White());
    // markupColor runs parallel to runs and tells a colour set by a tag from the style's own
    // colour, even where the two would be equal.
    EXPECT_FALSE(layout.markupColor[0]);
    EXPECT_EQ(layout.runs[1].utf8, "bbb");
    EXPECT_FLOAT_EQ(layout.runs[1].origin.x, 20.0f);
    EXPECT_EQ(layout.runs[1].color, green);
    EXPECT_TRUE(layout.runs[1].underline);
    EXPECT_TRUE(layout.markupColor[1]);
    EXPECT_EQ(layout.runs[2].utf8, "ccc");
    EXPECT_EQ(layout.runs[2].origin, (Vec2{0.0f, 10.0f}));
    EXPECT_EQ(layout.runs[2].color, green);
}

// Counts measurer calls to show when a label lays out again.
class CountingMeasurer : public FixedWidthMeasurer {
  public:
    CountingMeasurer() : FixedWidthMeasurer(0.5f, 1.0f) {}
    // Counts first and then passes the work on, so layouts come out the same as with the plain
    // fake.
    Vec2 Measure(const std::string& utf8, const TextStyle& style) override {
        ++calls;
        return FixedWidthMeasurer::Measure(utf8, style);
    }
    int calls = 0;
};

class LabelTest : public test::UIFixture {
  protected:
    // Width and height are the starting size. Depending on the overflow mode the layout replaces
    // both, the height alone or neither, so a test that checks the result passes a size that
    // differs from it.
    Label* MakeLabel(const std::string& text, float size, Label::Overflow overflow,
                     float width = 100.0f, float height = 100.0f) {
        Node* node = Child("label");
        Label* label = AddWidget<Label>(node, width, height);
        label->SetOverflow(overflow);
        label->SetFontSize(size);
        label->SetText(text);
        return label;
    }

    // Builds the draw list as for a frame and picks out the text commands. Labels are laid out on
    // the way, which is why some tests call it and ignore the result before they read a size or a
    // call count.
    std::vector<DrawCommand> TextCommands() {
        DrawList list;
        BuildDrawList(*world_, list);
        std::vector<DrawCommand> out;
        for (auto& c : list.commands) {
            if (c.type == DrawCommand::Type::Text)
                out.push_back(c);
        }
        return out;
    }
};

TEST_F(LabelTest, ResizeFreelyTakesTheSizeOfTheText) {
    Label* label = MakeLabel("Hello\nab", 20.0f, Label::Overflow::ResizeFreely);
    TextCommands();
    // Five characters of 10 pixels for the longer line, and two lines of 20; the starting size of
    // 100 x 100 is gone.
    EXPECT_FLOAT_EQ(label->Width(), 50.0f);
    EXPECT_FLOAT_EQ(label->Height(), 40.0f);
}

// "aaaa bbbb" is 90 wide and fits in 100, while all three words need 140. Two lines of 20 raise
// the height from 5 to 40, and the width stays.
TEST_F(LabelTest, ResizeHeightWrapsAtTheWidthAndGrows) {
    Label* label = MakeLabel("aaaa bbbb cccc", 20.0f, Label::Overflow::ResizeHeight, 100.0f, 5.0f);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].runs.size(), 2u);
    EXPECT_EQ(cmds[0].runs[0].utf8, "aaaa bbbb");
    EXPECT_EQ(cmds[0].runs[1].utf8, "cccc");
    EXPECT_FLOAT_EQ(label->Width(), 100.0f);
    EXPECT_FLOAT_EQ(label->Height(), 40.0f);
}

// One line of 20 fits into the height of 30 but two need 40, so cccc is left out and the layout is
// marked as truncated. The label keeps its size.
TEST_F(LabelTest, ClampContentDropsLinesThatDoNotFit) {
    Label* label = MakeLabel("aaaa bbbb cccc", 20.0f, Label::Overflow::ClampContent, 100.0f, 30.0f);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].runs.size(), 1u);
    EXPECT_EQ(cmds[0].runs[0].utf8, "aaaa bbbb");
    EXPECT_TRUE(label->LayoutAt(1.0f).truncated);
    EXPECT_FLOAT_EQ(label->Height(), 30.0f);
}

TEST_F(LabelTest, MaxLinesLimitsAWrappingLabel) {
    Label* label = MakeLabel("aa bb cc dd", 20.0f, Label::Overflow::ResizeHeight, 20.0f);
    label->SetMaxLines(2);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].runs.size(), 2u);
    // A width of 20 holds one word a line, so without the limit this would be four lines and 80
    // high. The height also comes down from its starting 100.
    EXPECT_FLOAT_EQ(label->Height(), 40.0f);
}

TEST_F(LabelTest, TextIsPlacedInScreenPixels) {
    Label* label = MakeLabel("ab", 20.0f, Label::Overflow::ResizeFreely);
    // Design space has its origin in the middle of the screen with y up, while pixels start at the
    // top left with y down: x is 360 + 100 - 10 and y is 640 - 50 - 10.
    label->node()->SetLocalPosition({100.0f, 50.0f, 0.0f});
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    // A 20 x 20 block centred on design (100, 50): its top-left is at pixel (450, 580).
    EXPECT_FLOAT_EQ(cmds[0].tx, 450.0f);
    EXPECT_FLOAT_EQ(cmds[0].ty, 580.0f);
    EXPECT_FLOAT_EQ(cmds[0].a, 1.0f);
    EXPECT_FLOAT_EQ(cmds[0].d, 1.0f);
    EXPECT_FLOAT_EQ(cmds[0].style.size, 20.0f);
}

TEST_F(LabelTest, OnALargerScreenTextIsLaidOutAtThePixelSize) {
    // Twice the design size in both directions, so a font of 20 is drawn at 40.
    Screen::SetSize(1440, 2560);
    Label* label = MakeLabel("aaaa bbbb cccc", 20.0f, Label::Overflow::ResizeHeight, 100.0f);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].style.size, 40.0f);
    ASSERT_EQ(cmds[0].runs.size(), 2u);
    // The second line is one line of 40 screen pixels down; the label's height below is in design
    // units, two lines of 20.
    EXPECT_FLOAT_EQ(cmds[0].runs[1].origin.y, 40.0f);
    // Label pixels are screen pixels: no further scaling in the transform.
    EXPECT_FLOAT_EQ(cmds[0].a, 1.0f);
    EXPECT_FLOAT_EQ(cmds[0].d, 1.0f);
    EXPECT_FLOAT_EQ(label->Height(), 40.0f);
}

TEST_F(LabelTest, SquashedSidewaysKeepsTheFontSizeAndStretchesInstead) {
    Label* label = MakeLabel("ab", 20.0f, Label::Overflow::ResizeFreely);
    // Only x is squashed. The 0.5 ends up in the transform's horizontal factor, not in the font
    // size.
    label->node()->SetLocalScale({0.5f, 1.0f, 1.0f});
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].style.size, 20.0f);
    EXPECT_FLOAT_EQ(cmds[0].a, 0.5f);
    EXPECT_FLOAT_EQ(cmds[0].d, 1.0f);
}

TEST_F(LabelTest, ScaledToNothingDrawsNoText) {
    Label* label = MakeLabel("ab", 20.0f, Label::Overflow::ResizeFreely);
    // No height is left to draw in, so there must be no command at all rather than one with an
    // empty or zero-sized text.
    label->node()->SetLocalScale({1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(TextCommands().empty());
}

TEST_F(LabelTest, LayoutIsKeptUntilSomethingThatAffectsItChanges) {
    // Shared with UIText, so that the test can still read the count after handing the measurer
    // over.
    auto counting = std::make_shared<CountingMeasurer>();
    UIText::SetMeasurer(counting);
    Label* label = MakeLabel("aaaa bbbb", 20.0f, Label::Overflow::ResizeFreely);
    TextCommands();
    const int afterFirst = counting->calls;
    EXPECT_GT(afterFirst, 0);

    // An unchanged frame comes first, then a new colour, a new position and the same text set
    // again. None of these alters line breaks or sizes, so the count must stand still.
    TextCommands();
    label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    label->node()->SetLocalPosition({10.0f, 10.0f, 0.0f});
    label->SetText("aaaa bbbb");
    TextCommands();
    EXPECT_EQ(counting->calls, afterFirst);

    label->SetText("other");
    TextCommands();
    EXPECT_GT(counting->calls, afterFirst);
    const int afterText = counting->calls;
    // The text is the same as in the last frame, so only the call to invalidate can be the reason
    // for measuring again.
    UIText::InvalidateLayouts();
    TextCommands();
    EXPECT_GT(counting->calls, afterText);
}

TEST_F(LabelTest, MarkupColoursKeepTheirHueAndTakeTheFade) {
    Label* label = MakeLabel("a[00ff00]b[-]", 20.0f, Label::Overflow::ResizeFreely);
    label->SetColor({1.0f, 1.0f, 0.0f, 0.5f});
    // The panel's 0.5 multiplies the label's own alpha of 0.5, which gives the 0.25 expected
    // below.
    uiNode_->AddComponent<Panel>()->SetAlpha(0.5f);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].runs.size(), 2u);
    EXPECT_EQ(cmds[0].runs[0].color, (Color{1.0f, 1.0f, 0.0f, 0.25f}));
    // The green from the tag is opaque, yet it takes the same 0.25, so coloured parts fade along
    // with the rest.
    EXPECT_EQ(cmds[0].runs[1].color, (Color{0.0f, 1.0f, 0.0f, 0.25f}));
    EXPECT_FLOAT_EQ(cmds[0].style.color.a, 0.25f);
}

TEST_F(LabelTest, MarkupOffShowsTheBrackets) {
    Label* label = MakeLabel("[00ff00]x", 20.0f, Label::Overflow::ResizeFreely);
    label->SetMarkup(false);
    const auto cmds = TextCommands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].runs.size(), 1u);
    // One run with the tag as plain characters: the parser is left out altogether.
    EXPECT_EQ(cmds[0].runs[0].utf8, "[00ff00]x");
}

}  // namespace
}  // namespace eng
