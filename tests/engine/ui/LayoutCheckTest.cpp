/*
 * Builds small panels in a test world, runs the layout check over the whole of it and compares the
 * faults it reports. A table of node templates expects either no fault or exactly one, known by
 * part of its message and the path of its widget. The other tests need more than a template: a
 * sprite source with a framed sprite, labels set up in code, or a text with its own line break.
 * Sizes are chosen so that overruns can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/NodeTemplate.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteSource.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

struct LayoutCheckCase {
    const char* name;
    // A panel template placed under the UI root; characters are 0.5 x size wide.
    const char* panel;
    // What the one fault says, or empty for none.
    const char* problem;
    // Path from the UI root of the widget at fault; unused when no fault is expected.
    const char* widget = "";
};

class LayoutCheckTest : public test::UIFixture,
                        public ::testing::WithParamInterface<LayoutCheckCase> {};

TEST_P(LayoutCheckTest, FindsTheFault) {
    const LayoutCheckCase& c = GetParam();
    std::unique_ptr<Node> panel = ParseNodeTemplate(c.panel, "case.node");
    // Placing the panel under the UI root gives the expected paths their UIRoot/P start.
    Instantiate(*panel, uiNode_);
    const std::vector<LayoutFault> faults = CheckLayout(*world_);
    // Each unexpected fault is reported by itself, so a failure names the widgets rather than a
    // bare count.
    if (std::string(c.problem).empty()) {
        for (const LayoutFault& f : faults)
            ADD_FAILURE() << f.widget << ": " << f.problem;
        return;
    }
    // Asserted, not expected: the lines below read faults[0], which an empty list does not have.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].problem.find(c.problem), std::string::npos) << faults[0].problem;
    EXPECT_EQ(faults[0].widget, c.widget);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckTest,
    ::testing::Values(LayoutCheckCase{"TextInsideItsButton", R"(node P
  node button
    component Sprite
      width 200
      height 60
    node label
      component Label
        text "Start"
        size 40
)",
                                      ""},
                      LayoutCheckCase{"TextWiderThanItsButton", R"(node P
  node button
    component Sprite
      width 100
      height 60
    node label
      component Label
        text "Commencer"
        size 40
)",
                                      "text runs 40 units outside button", "UIRoot/P/button/label"},
                      LayoutCheckCase{"WrappedTextGrowsOutOfItsRow", R"(node P
  node row
    component Sprite
      width 200
      height 60
    node name
      component Label
        text "aaaa bbbb cccc dddd"
        size 20
        width 100
        overflow ResizeHeight
        pivot (0.5, 0)
)",
                                      "outside row", "UIRoot/P/row/name"},
                      LayoutCheckCase{"NumberWiderThanAWrappingLabel", R"(node P
  node num
    component Label
      text "1200/5000"
      size 20
      width 60
      overflow ResizeHeight
)",
                                      "text 30 units wider than its box", "UIRoot/P/num"},
                      LayoutCheckCase{"ClampedTextLosesLines", R"(node P
  node story
    component Label
      text "aaaa bbbb cccc"
      size 20
      width 50
      height 40
      overflow ClampContent
)",
                                      "lines dropped", "UIRoot/P/story"},
                      LayoutCheckCase{"TextRunsOntoASiblingBar", R"(node P
  node title
    position (0, 10)
    component Label
      text "Langer Titel"
      size 20
  node bar
    position (0, 0)
    component Sprite
      width 200
      height 10
)",
                                      "text overlaps bar", "UIRoot/P/title"},
                      LayoutCheckCase{"TextOnASiblingBackgroundIsFine", R"(node P
  node bg
    component Sprite
      width 400
      height 200
  node title
    component Label
      text "Title"
      size 20
)",
                                      ""},
                      LayoutCheckCase{"TwoSiblingTextsOverlap", R"(node P
  node a
    position (-20, 0)
    component Label
      text "Revive"
      size 20
  node b
    position (20, 0)
    component Label
      text "Play"
      size 20
)",
                                      "text overlaps b", "UIRoot/P/a"},
                      LayoutCheckCase{"WidgetOffTheScreenEdge", R"(node P
  node card
    position (-330, 0)
    component Sprite
      width 100
      height 100
)",
                                      "runs 20 units off the screen", "UIRoot/P/card"},
                      LayoutCheckCase{"WidgetParkedWhollyOffTheScreenIsLeftOut", R"(node P
  node tip
    position (0, 800)
    component Sprite
      width 600
      height 100
)",
                                      ""},
                      LayoutCheckCase{"FadedOutWidgetsAreLeftOut", R"(node P
  node card
    position (-330, 0)
    component Sprite
      width 100
      height 100
      alpha 0
)",
                                      ""},
                      LayoutCheckCase{"InactiveWidgetsAreLeftOut", R"(node P
  node card
    active false
    position (-330, 0)
    component Sprite
      width 100
      height 100
)",
                                      ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

using LayoutCheckBorderTest = test::UIFixture;

// A sliced frame's line lies in its borders: text reaching into them touches the line.
TEST_F(LayoutCheckBorderTest, TextOnASlicedFramesBorderIsNamed) {
    auto source = std::make_shared<MapSpriteSource>();
    SpriteFrame frame;
    frame.width = frame.height = 100;
    frame.borderLeft = frame.borderRight = frame.borderTop = frame.borderBottom = 20;
    source->Add("card", frame);
    Sprite::SetSource(source);
    // Both labels hang from their sprite's top edge, at 50 with the pivot at the top. Both sprites
    // use the bordered frame but differ in type, so the single fault must come from the slicing.
    std::unique_ptr<Node> panel = ParseNodeTemplate(R"(node P
  node card
    component Sprite
      sprite "card"
      type Sliced
      width 200
      height 100
    node name
      position (0, 50)
      component Label
        text "Slime"
        size 20
        pivot (0.5, 1)
  node plain
    position (0, -200)
    component Sprite
      sprite "card"
      width 200
      height 100
    node name
      position (0, 50)
      component Label
        text "Slime"
        size 20
        pivot (0.5, 1)
)",
                                                    "case.node");
    Instantiate(*panel, uiNode_);
    std::vector<LayoutFault> faults = CheckLayout(*world_);
    ASSERT_EQ(faults.size(), 1u) << "a simple sprite has no frame line";
    EXPECT_EQ(faults[0].widget, "UIRoot/P/card/name");
    EXPECT_EQ(faults[0].problem, "text runs 6 units onto the border of card");

    Node* live = uiNode_->Find("P/card/name");
    // Moving the label in the live tree and checking again shows that each call measures afresh.
    live->SetLocalPosition({0, 40, 0});
    EXPECT_TRUE(CheckLayout(*world_).empty()) << "10 units in clears the line";
}

using LayoutCheckWordTest = test::UIFixture;

// A word is never split in two; text that breaks between any two characters is no such word.
TEST_F(LayoutCheckWordTest, NamesAWordWiderThanItsWrappingLabel) {
    struct Case {
        const char* text;
        bool fault;
    };
    // At 10 units a character the first word takes 170 where 100 are available. "Short words only"
    // is 160 in all but wraps between words of 50 at most, and the last text may wrap after any
    // character.
    for (const Case c : {Case{"Kleurenblindmodus", true}, Case{"Short words only", false},
                         Case{"色盲模式色盲模式色盲模式", false}}) {
        Node* node = Child(c.text);
        auto* label = AddWidget<Label>(node, 100, 100);
        label->SetOverflow(Label::Overflow::ResizeHeight);
        label->SetFontSize(20);
        label->SetText(c.text);
        const std::vector<LayoutFault> faults = CheckLayout(*world_);
        if (c.fault) {
            ASSERT_EQ(faults.size(), 1u) << c.text;
            EXPECT_EQ(faults[0].problem, "a word is wider than the box and breaks");
        } else {
            // The message reads faults[0] only if the expectation fails, when the list has an
            // entry.
            EXPECT_TRUE(faults.empty()) << c.text << ": " << faults[0].problem;
        }
        // The cases share one world, and the check skips inactive nodes, so a label left active
        // would add its fault to the next case.
        node->SetActive(false);
    }
}

using LayoutCheckNumberTest = test::UIFixture;

// A layout the old line breaking made: the number split at the box edge.
TEST_F(LayoutCheckNumberTest, NamesANumberBrokenOverTwoLines) {
    Node* node = Child("num");
    auto* label = AddWidget<Label>(node, 200, 100);
    label->SetOverflow(Label::Overflow::ResizeHeight);
    label->SetFontSize(20);
    // The box is 200 wide and the whole number would need 70, so the fault comes from the line
    // break between the digits, not from the width.
    label->SetText("12/50\n00");
    const std::vector<LayoutFault> faults = CheckLayout(*world_);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].problem, "a number breaks over two lines");
    EXPECT_EQ(faults[0].text, "12/50\n00");
}

}  // namespace
}  // namespace eng
