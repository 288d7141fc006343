#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/LabelFit.h"

namespace game {
namespace {

// Each code point is half the size wide and lines are 1.25 sizes apart, unless a case says.
class LabelFitTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::UIText::SetMeasurer(nullptr); }
    void TearDown() override {
        eng::UIText::SetTextScale(1.0f);
        eng::UIText::SetMeasurer(nullptr);
    }
};

// One label fitted again and again, as a card node is dealt card after card: every answer must
// be the search's for what the label and the measurer are now, never one remembered for an
// earlier state.
TEST_F(LabelFitTest, EveryAnswerFollowsTheLabelAndTheMeasurerAsTheyAreNow) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        float advance;  // of the measurer, per size unit
        float height;   // the room the text may take
        float expected;
    };
    const Case cases[] = {
        {"the widest word decides", "abcd ab", 40, 0.5f, 100, 20},
        {"the same again", "abcd ab", 40, 0.5f, 100, 20},
        {"a narrower label", "abcd ab", 30, 0.5f, 100, 15},
        {"a longer word", "abcdef", 36, 0.5f, 100, 12},
        {"nothing fits: the smallest", "abcdefghij", 36, 0.5f, 100, 10},
        {"a narrower measurer", "abcd ab", 30, 0.25f, 100, 30},
        {"the first measurer back", "abcd ab", 30, 0.5f, 100, 15},
        {"too little height", "abcd ab", 40, 0.5f, 20, 16},
    };
    eng::Label label;
    label.SetFontSize(24);
    float advance = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.advance != advance) {
            advance = c.advance;
            eng::UIText::SetMeasurer(std::make_shared<eng::FixedWidthMeasurer>(advance));
        }
        label.SetText(c.text);
        label.SetWidth(c.width);
        FitLabel(label, 30, 10, c.height);
        EXPECT_EQ(label.FontSize(), c.expected);
        // Left laid out at the answer, as the search leaves it.
        EXPECT_FLOAT_EQ(label.LayoutAt(1.0f).height, c.expected * 1.25f);
    }
}

// With a larger text size the drawn size is the label's own fit: the search runs each time.
TEST_F(LabelFitTest, ATextScaleIsSearchedEachTime) {
    eng::Label label;
    label.SetText("abcd");
    label.SetWidth(40);
    FitLabel(label, 30, 10, 30);
    EXPECT_EQ(label.FontSize(), 20);
    eng::UIText::SetTextScale(1.5f);
    FitLabel(label, 30, 10, 30);
    // 1.25 lines of 1.5 times the size within 30 units.
    EXPECT_EQ(label.FontSize(), 16);
}

}  // namespace
}  // namespace game
