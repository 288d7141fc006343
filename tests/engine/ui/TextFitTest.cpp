#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/NodeTemplate.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UITraversal.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

// Characters are 0.5 x size wide and lines 1 x size tall; labels grow with the text scale.
class TextFitTest : public test::UIFixture {
  protected:
    void TearDown() override {
        UIText::SetTextScale(1.0f);
        test::UIFixture::TearDown();
    }

    Label* Place(const char* panelText, const char* labelPath) {
        panel_ = ParseNodeTemplate(panelText, "case.node");
        Instantiate(*panel_, uiNode_);
        Node* node = uiNode_->Find(labelPath);
        return node ? node->GetComponent<Label>() : nullptr;
    }

    // Fits as a frame is drawn, then checks what a player would see.
    std::vector<LayoutFault> Draw() {
        CollectUI(*world_);
        return CheckLayout(*world_);
    }

    std::unique_ptr<Node> panel_;
};

constexpr const char* kButton = R"(node P
  node button
    component Sprite
      width 100
      height 60
    node label
      component Label
        text "Go"
        size 20
)";

TEST_F(TextFitTest, ALabelWithRoomGrowsByTheWholeScale) {
    Label* label = Place(kButton, "P/button/label");
    ASSERT_NE(label, nullptr);
    UIText::SetTextScale(1.5f);
    EXPECT_TRUE(Draw().empty());
    EXPECT_FLOAT_EQ(label->Growth(), 1.5f);
    EXPECT_FLOAT_EQ(label->DrawnFontSize(), 30.0f);
    EXPECT_FLOAT_EQ(label->FontSize(), 20.0f) << "the designed size stays";
}

TEST_F(TextFitTest, ALabelGrowsOnlyAsFarAsItsButtonHoldsItAndGrowsAgainWhenItsTextShortens) {
    Label* label = Place(kButton, "P/button/label");
    ASSERT_NE(label, nullptr);
    // 8 characters: 80 wide at 20, 120 at 30 in a 100-wide button.
    label->SetText("Continue");
    UIText::SetTextScale(1.5f);
    EXPECT_TRUE(Draw().empty());
    EXPECT_GT(label->Growth(), 1.1f);
    EXPECT_LE(label->Growth(), 1.26f);
    label->SetText("Go");
    EXPECT_TRUE(Draw().empty());
    EXPECT_FLOAT_EQ(label->Growth(), 1.5f);
}

TEST_F(TextFitTest, NeighbourTextsShareTheRoomBetweenThem) {
    Place(R"(node P
  node row
    node name
      position (-40, 0)
      component Label
        text "Music"
        size 20
    node value
      position (10, 0)
      component Label
        text "On"
        size 20
)",
          "P/row/name");
    Label* name = uiNode_->Find("P/row/name")->GetComponent<Label>();
    Label* value = uiNode_->Find("P/row/value")->GetComponent<Label>();
    UIText::SetTextScale(1.5f);
    for (const LayoutFault& fault : Draw())
        ADD_FAILURE() << fault.widget << ": " << fault.problem;
    // Together 120 wide at 30 in the 105 between their anchors: one gives way, neither shrinks.
    EXPECT_GT(name->Growth(), 1.0f);
    EXPECT_GT(value->Growth(), 1.0f);
    EXPECT_LT(std::min(name->Growth(), value->Growth()), 1.5f);
}

// A text under another's parent runs onto it: only one side names the fault, both must fit.
TEST_F(TextFitTest, ATitleAboveAListDoesNotGrowOntoTheListsFirstRow) {
    Place(R"(node P
  node title
    position (0, 20)
    component Label
      text "Recent"
      size 20
  node list
    node row
      component Label
        text "Row one"
        size 20
)",
          "P/title");
    UIText::SetTextScale(1.5f);
    for (const LayoutFault& fault : Draw())
        ADD_FAILURE() << fault.widget << ": " << fault.problem;
}

TEST_F(TextFitTest, APictureThatAppearsBesideAGrownLabelMakesItFitAgain) {
    Label* label = Place(R"(node P
  node row
    node label
      component Label
        text "Sound"
        size 20
    node icon
      active false
      position (50, 0)
      component Sprite
        width 40
        height 40
)",
                         "P/row/label");
    UIText::SetTextScale(1.5f);
    EXPECT_TRUE(Draw().empty());
    EXPECT_FLOAT_EQ(label->Growth(), 1.5f);
    // 75 wide at 30 reaches x 37.5, over the icon from 30; 50 wide at 20 ends at 25.
    uiNode_->Find("P/row/icon")->SetActive(true);
    for (const LayoutFault& fault : Draw())
        ADD_FAILURE() << fault.widget << ": " << fault.problem;
    EXPECT_LT(label->Growth(), 1.5f);
}

TEST_F(TextFitTest, AFaultTheDesignedSizeHasDoesNotStopTheGrowth) {
    // Half off the screen's right edge at any size: growing makes it no worse a layout.
    Label* label = Place(R"(node P
  node label
    position (360, 0)
    component Label
      text "Edge"
      size 20
)",
                         "P/label");
    UIText::SetTextScale(1.5f);
    Draw();
    EXPECT_FLOAT_EQ(label->Growth(), 1.5f);
}

TEST_F(TextFitTest, WithoutATextScaleNothingGrows) {
    Label* label = Place(kButton, "P/button/label");
    UIText::SetTextScale(1.5f);
    Draw();
    UIText::SetTextScale(1.0f);
    Draw();
    EXPECT_FLOAT_EQ(label->Growth(), 1.0f);
    EXPECT_FLOAT_EQ(label->DrawnFontSize(), 20.0f);
    UIText::SetTextScale(0.5f);
    EXPECT_FLOAT_EQ(UIText::TextScale(), 1.0f) << "text never shrinks below its design";
}

}  // namespace
}  // namespace eng
