/*
 * Checks where a grid puts its children and how far a scroll view lets its content travel. Grid
 * tests compare the children's local positions after a layout, whether run at once or requested
 * for later. Scroll tests build a view through a shared fixture, move its content by Scroll or by
 * a drag, and compare the movement returned, or the content's position, with limits worked out
 * from the item sizes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIDrawList.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

struct GridCase {
    const char* name;
    Grid::Arrangement arrangement;
    // Zero sets no limit, so one line holds all the placed children.
    int maxPerLine;
    bool hideInactive;
    // Positions of the five children; the second child is inactive.
    std::vector<Vec2> positions;
};

class GridTest : public test::UIFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    Node* gridNode = Child("grid");
    Grid* grid = gridNode->AddComponent<Grid>();
    grid->SetCellSize(100.0f, 50.0f);
    grid->SetArrangement(c.arrangement);
    grid->SetMaxPerLine(c.maxPerLine);
    grid->SetHideInactive(c.hideInactive);
    for (int i = 0; i < 5; ++i) {
        // (7, 7) is no cell position, so it marks a child the layout left alone; z must survive as
        // 3.
        Node* child = Child(std::to_string(i), 7.0f, 7.0f, gridNode);
        child->SetLocalPosition({7.0f, 7.0f, 3.0f});
    }
    gridNode->Child(1)->SetActive(false);
    grid->Reposition();
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = gridNode->Child(i)->LocalPosition();
        EXPECT_EQ((Vec2{p.x, p.y}), c.positions[i]) << "child " << i;
        EXPECT_FLOAT_EQ(p.z, 3.0f);
    }
}

using A = Grid::Arrangement;
// RowsOfTwo skips child 1, so child 3 takes the third cell: column 0 of the second row, (0, -50).
// ColumnsOfTwo fills downwards first, so there it opens the second column at (100, 0).
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridTest,
    ::testing::Values(
        GridCase{"OneRow", A::Horizontal, 0, true, {{0, 0}, {7, 7}, {100, 0}, {200, 0}, {300, 0}}},
        GridCase{
            "RowsOfTwo", A::Horizontal, 2, true, {{0, 0}, {7, 7}, {100, 0}, {0, -50}, {100, -50}}},
        GridCase{
            "ColumnsOfTwo", A::Vertical, 2, true, {{0, 0}, {7, 7}, {0, -50}, {100, 0}, {100, -50}}},
        GridCase{
            "OneColumn", A::Vertical, 0, true, {{0, 0}, {7, 7}, {0, -50}, {0, -100}, {0, -150}}},
        GridCase{"InactiveTakesACell",
                 A::Horizontal,
                 2,
                 false,
                 {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

class GridTimingTest : public test::UIFixture {};

TEST_F(GridTimingTest, LaysOutAtStartAndWhenAskedAtTheNextFrameOrDraw) {
    Node* gridNode = Child("grid");
    Grid* grid = gridNode->AddComponent<Grid>();
    Node* a = Child("a", 5, 5, gridNode);
    Node* b = Child("b", 5, 5, gridNode);
    world_->Step(0.1f);
    EXPECT_EQ(b->LocalPosition(), (Vec3{200.0f, 0.0f, 0.0f}));

    Node* c = Child("c", 5, 5, gridNode);
    a->SetActive(false);
    // This only marks the layout as due: c stays put until BuildDrawList runs it, then b and c
    // close up over the inactive a.
    grid->SetRepositionNow();
    EXPECT_EQ(c->LocalPosition(), (Vec3{5.0f, 5.0f, 0.0f}));
    DrawList list;
    BuildDrawList(*world_, list);
    EXPECT_EQ(b->LocalPosition(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(c->LocalPosition(), (Vec3{200.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(grid->RepositionPending());
}

class ScrollViewTest : public test::UIFixture {
  protected:
    // A 200 x 200 view at the origin with one 100 x 100 item whose centre is at each y.
    ScrollView* MakeView(std::initializer_list<float> itemYs) {
        Node* viewNode = Child("view");
        ScrollView* view = AddWidget<ScrollView>(viewNode, 200.0f, 200.0f);
        content_ = Child("content", 0, 0, viewNode);
        for (float y : itemYs)
            AddWidget<Sprite>(Child("item", 0, y, content_), 100.0f, 100.0f);
        return view;
    }
    float ContentY() const { return content_->LocalPosition().y; }

    // Null until MakeView runs, so ContentY must not be called before it.
    Node* content_ = nullptr;
};

TEST_F(ScrollViewTest, TallContentStaysOverTheView) {
    ScrollView* view = MakeView({50.0f, -150.0f, -350.0f});  // content spans y -400..100
    const auto bounds = view->ContentBounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_FLOAT_EQ(bounds->y0, -400.0f);
    EXPECT_FLOAT_EQ(bounds->y1, 100.0f);

    // Scroll returns the movement applied, not the one asked for. The bottom at -400 may rise to
    // the view's bottom at -100, a total of 300, so after 250 a request for 100 yields 50.
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, -50.0f}).y, 0.0f);  // the top is already at the top
    EXPECT_FLOAT_EQ(view->Scroll({40.0f, 250.0f}).y, 250.0f);
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, 100.0f}).y, 50.0f);
    EXPECT_FLOAT_EQ(ContentY(), 300.0f);
    EXPECT_FLOAT_EQ(content_->LocalPosition().x, 0.0f);  // vertical views ignore x
}

TEST_F(ScrollViewTest, ShortContentStaysInsideTheView) {
    ScrollView* view = MakeView({0.0f});
    // The item spans -50..50 in a view of -100..100, so it can rise 50; from there its bottom, now
    // at 0, can sink 100.
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, 80.0f}).y, 50.0f);
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, -500.0f}).y, -100.0f);
}

TEST_F(ScrollViewTest, ContentPlacedOutsideCanComeBackButGoesNoFurther) {
    ScrollView* view = MakeView({50.0f, -150.0f, -350.0f});
    content_->SetLocalPosition({0.0f, 600.0f, 0.0f});  // beyond the end, as game code may place it
    // The limit is 300, so at 600 a push further out gives nothing, while the way back is granted
    // in full and ends at 100.
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, 10.0f}).y, 0.0f);
    EXPECT_FLOAT_EQ(view->Scroll({0.0f, -500.0f}).y, -500.0f);
}

TEST_F(ScrollViewTest, MovementAndBoundsCanBeOpened) {
    ScrollView* view = MakeView({0.0f});
    view->SetMovement(ScrollView::Movement::Unrestricted);
    view->SetRestrictWithinBounds(false);
    EXPECT_EQ(view->Scroll({300.0f, -700.0f}), (Vec2{300.0f, -700.0f}));
    view->SetMovement(ScrollView::Movement::Horizontal);
    EXPECT_EQ(view->Scroll({5.0f, 5.0f}), (Vec2{5.0f, 0.0f}));
}

TEST_F(ScrollViewTest, AQuickDragCoastsAndStopsAtTheBound) {
    ScrollView* view = MakeView({50.0f, -150.0f, -350.0f, -550.0f, -750.0f});  // -800..100
    view->BeginDrag();
    for (int i = 0; i < 3; ++i) {
        // Each move gets its own frame so that the drag has a speed: 10 units in 0.02 s is 500
        // units a second.
        Time::BeginFrame(0.02f);
        view->Drag({0.0f, 10.0f});
    }
    view->EndDrag();
    EXPECT_GT(view->Velocity().y, 0.0f);
    const float released = ContentY();
    // Five seconds is time enough for the coasting to end; the bottom at -800 can rise by at most
    // 700.
    for (int i = 0; i < 300; ++i)
        world_->Step(1.0f / 60.0f);
    EXPECT_GT(ContentY(), released);
    EXPECT_LE(ContentY(), 700.0f);
    EXPECT_EQ(view->Velocity(), (Vec2{}));

    // Without momentum the content stops where the drag left it.
    view->SetMomentum(false);
    view->BeginDrag();
    Time::BeginFrame(0.02f);
    view->Drag({0.0f, -30.0f});
    view->EndDrag();
    const float stopped = ContentY();
    world_->Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ContentY(), stopped);
}

}  // namespace
}  // namespace eng
