/*
 * Runs a UI root through several screen sizes and checks the fitted scale, the design rectangle
 * and the point conversions, then the clipping of input and drawing to that rectangle. Each test
 * starts from the fixture's 720 by 1280 screen, and those that need another size set it with
 * Screen::SetSize, after which the same root reports the new fit. The expected rectangles are in
 * screen pixels, with y growing downwards, while design points have their origin in the centre and
 * y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputRouter.h"
#include "engine/ui/UIDrawList.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

struct FitCase {
    const char* name;
    int width;
    int height;
    float scale;
    Vec2 screenInDesign;
    ScreenRect designRect;
};

class UIRootFitTest : public test::UIFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(UIRootFitTest, FitsTheDesignWholeAndCentred) {
    const FitCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    EXPECT_FLOAT_EQ(root_->Scale(), c.scale);
    EXPECT_FLOAT_EQ(root_->PixelSizeAdjustment(), 1.0f / c.scale);
    // A tolerance is used here because the landscape case gives a repeating fraction, 960 / 0.5625
    // = 1706.666..., which the table holds rounded.
    EXPECT_NEAR(root_->ScreenSizeInDesignUnits().x, c.screenInDesign.x, 1e-3f);
    EXPECT_NEAR(root_->ScreenSizeInDesignUnits().y, c.screenInDesign.y, 1e-3f);
    const ScreenRect r = root_->DesignRectOnScreen();
    EXPECT_FLOAT_EQ(r.x, c.designRect.x);
    EXPECT_FLOAT_EQ(r.y, c.designRect.y);
    EXPECT_FLOAT_EQ(r.width, c.designRect.width);
    EXPECT_FLOAT_EQ(r.height, c.designRect.height);

    // The design's corners land on the rectangle's, and the conversions undo each other.
    const ScreenPoint topLeft = root_->DesignToScreen({-360.0f, 640.0f});
    EXPECT_FLOAT_EQ(topLeft.x, r.x);
    EXPECT_FLOAT_EQ(topLeft.y, r.y);
    const Vec2 back = root_->ScreenToDesign(root_->DesignToScreen({123.0f, -456.0f}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, -456.0f, 1e-3f);
    const Vec2 centre = root_->ScreenToDesign(
        {static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) / 2.0f});
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
}

// The scale is the smaller of width / 720 and height / 1280. For 960 by 720 these are 1.333 and
// 0.5625, so the design becomes 405 by 720 pixels and starts at x = (960 - 405) / 2 = 277.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, UIRootFitTest,
    ::testing::Values(
        FitCase{"Design", 720, 1280, 1.0f, {720, 1280}, {0, 0, 720, 1280}},
        FitCase{"FullHd", 1080, 1920, 1.5f, {720, 1280}, {0, 0, 1080, 1920}},
        FitCase{"SquarePillarBoxed", 1280, 1280, 1.0f, {1280, 1280}, {280, 0, 720, 1280}},
        FitCase{"TallLetterBoxed", 720, 1920, 1.0f, {720, 1920}, {0, 320, 720, 1280}},
        FitCase{"Landscape4By3", 960, 720, 0.5625f, {1706.6667f, 1280}, {277.5f, 0, 405, 720}}),
    [](const auto& tc) { return std::string(tc.param.name); });

class UIRootClipTest : public test::UIFixture {};

TEST_F(UIRootClipTest, TheBarsShowAndCatchNothing) {
    Screen::SetSize(1280, 1280);
    Node* bg = Child("bg");
    AddWidget<Sprite>(bg, 2000.0f, 2000.0f);
    bg->AddComponent<Collider>();
    InputRouter router(*world_);
    // The design covers x from 280 to 1000 here, so pixel 100 lies in the left bar although the
    // oversized sprite reaches under it.
    EXPECT_EQ(router.HitTest({100.0f, 640.0f}), nullptr);
    EXPECT_EQ(router.HitTest({640.0f, 640.0f}), bg);

    DrawList list;
    BuildDrawList(*world_, list);
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.front().type, DrawCommand::Type::PushClip);
    EXPECT_EQ(list.commands.front().clip, (ScreenRect{280.0f, 0.0f, 720.0f, 1280.0f}));

    root_->SetClipToDesign(false);
    EXPECT_EQ(router.HitTest({100.0f, 640.0f}), bg);
}

TEST_F(UIRootClipTest, ChildrenAreMeasuredFromTheRootWhateverItsOwnTransform) {
    uiNode_->SetLocalPosition({500.0f, 500.0f, 0.0f});
    uiNode_->SetLocalScale({3.0f, 3.0f, 3.0f});
    Node* child = Child("c", 10.0f, 20.0f);
    // The root's own offset and scale must not count: 360 + 10 = 370 and 640 - 20 = 620.
    const Vec3 p = UIRoot::NodeToScreen(*child).TransformPoint(Vec3::Zero());
    EXPECT_FLOAT_EQ(p.x, 370.0f);
    EXPECT_FLOAT_EQ(p.y, 620.0f);
    EXPECT_EQ(UIRoot::FindFirst(*world_), root_);
}

}  // namespace
}  // namespace eng
