/*
 * Drives FocusNavigator over a board of clickable tiles and checks which node has the focus. The
 * navigator gathers its candidates from the live world in reading order, so the tests hide, cover,
 * destroy or scroll nodes and then ask again. The first Move just makes the focus visible; later
 * ones go to a neighbour, scroll a list or stay.
 */
#include "engine/ui/Focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

using D = FocusNavigator::Direction;

// A board of clickable 100 x 100 tiles:
//     a(-150, 200)   b(0, 200)   c(150, 200)
//     d(-150, 0)     e(0, 0)
//              f(-75, -200, wider)
class FocusTest : public test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        for (const auto& [name, x, y] : std::vector<std::tuple<std::string, float, float>>{
                 {"a", -150, 200}, {"b", 0, 200}, {"c", 150, 200}, {"d", -150, 0}, {"e", 0, 0}})
            Tile(name, x, y);
        // Centred at -75 and 250 wide, f spans x -200 to 50 and so lies below both d and e.
        Tile("f", -75, -200, 250.0f);
        focus_ = std::make_unique<FocusNavigator>(*world_);
    }
    void TearDown() override {
        // The navigator was built on *world_, so it goes before the base class takes the fixture
        // down.
        focus_.reset();
        UIFixture::TearDown();
    }

    Node* Tile(const std::string& name, float x, float y, float width = 100.0f,
               Node* parent = nullptr, int depth = 0) {
        Node* node = Child(name, x, y, parent);
        AddWidget<Sprite>(node, width, 100.0f, depth);
        // The empty click handler is what makes a tile a candidate. A sprite alone, such as
        // `picture` further down, is skipped.
        UIEventListener::Get(node)->onClick = UIEventListener::NodeHandler::Closure([](Node*) {});
        return node;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (Node* node : focus_->Candidates())
            names.push_back(node->Name());
        return names;
    }
    std::string FocusedName() const {
        Node* node = focus_->Focused();
        return node ? node->Name() : "none";
    }

    std::unique_ptr<FocusNavigator> focus_;
};

TEST_F(FocusTest, CandidatesComeInReadingOrder) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(FocusTest, TheFirstMoveShowsTheFirstNodeThenArrowsGoToTheNearestThatWay) {
    EXPECT_FALSE(focus_->Visible());
    ASSERT_TRUE(focus_->Move(D::Right));
    EXPECT_TRUE(focus_->Visible());
    EXPECT_EQ(FocusedName(), "a");
    struct Step {
        D direction;
        const char* expected;
    };
    // From f, both d and e are 75 to the side, and d, the earlier in reading order, is expected.
    // At an edge the focus stays where it is.
    const std::vector<Step> steps = {
        {D::Right, "b"}, {D::Right, "c"}, {D::Right, "c"},  // nothing further right
        {D::Down, "e"},  {D::Left, "d"},  {D::Down, "f"},  {D::Up, "d"}, {D::Up, "a"}, {D::Up, "a"},
    };
    for (const Step& step : steps) {
        focus_->Move(step.direction);
        EXPECT_EQ(FocusedName(), step.expected);
    }
}

TEST_F(FocusTest, NumbersPickByReadingOrderAndOutOfRangeKeepsTheFocus) {
    // Numbers start at 1, so e is 5 and the last of the six tiles is 6. Both 0 and 7 are refused.
    EXPECT_TRUE(focus_->FocusIndex(5));
    EXPECT_EQ(FocusedName(), "e");
    EXPECT_FALSE(focus_->FocusIndex(7));
    EXPECT_FALSE(focus_->FocusIndex(0));
    EXPECT_EQ(FocusedName(), "e");
}

TEST_F(FocusTest, HiddenDisabledAndDecorativeNodesAreSkipped) {
    world_->FindActive("UIRoot/b")->SetActive(false);
    world_->FindActive("UIRoot/c")->AddComponent<Button>()->SetIsEnabled(false);
    Node* plain = Child("picture", 150, 0);
    AddWidget<Sprite>(plain, 100.0f, 100.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d", "e", "f"}));
}

TEST_F(FocusTest, ADialogOnTopHidesWhatItCoversAndTheFocusFollows) {
    focus_->FocusIndex(5);
    ASSERT_EQ(FocusedName(), "e");
    // A full-screen backdrop catching the pointer, with one button of its own.
    Node* dialog = Child("dialog");
    // Depth 10 puts the backdrop over the tiles at depth 0, and the button at 11 lies above it, in
    // the same place as e.
    AddWidget<Sprite>(dialog, 720.0f, 1280.0f, 10);
    dialog->AddComponent<Collider>();
    Tile("ok", 0, 0, 100.0f, dialog, 11);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(FocusedName(), "none");
    focus_->Move(D::Down);
    EXPECT_EQ(FocusedName(), "ok");
    Destroy(dialog);
    // A step of zero seconds lets the destruction take effect without moving time on. The focus
    // does not return to e by itself.
    world_->Step(0.0f);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(FocusTest, RunningIntoTheEdgeOfAListScrollsItToWhatComesNext) {
    // The board's tiles are removed first, or they would be candidates next to the list's items.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        Destroy(world_->FindActive(std::string("UIRoot/") + name));
    world_->Step(0.0f);
    Node* viewNode = Child("view");
    // With momentum off the list does not drift on, so its position can be checked right after a
    // move.
    AddWidget<ScrollView>(viewNode, 200.0f, 200.0f)->SetMomentum(false);
    Node* grid = Child("grid", 0, 0, viewNode);
    Tile("top", 0, 50, 100.0f, grid);
    // The view spans y -100 to 100 and this tile -300 to -200, so it is no candidate yet. Bringing
    // its lower edge to -100 takes a scroll of 200.
    Tile("bottom", 0, -250, 100.0f, grid);
    ASSERT_EQ(Names(), (std::vector<std::string>{"top"}));
    focus_->FocusIndex(1);
    // The item below comes up as far as the list goes (its bottom on the view's bottom).
    focus_->Move(D::Down);
    EXPECT_EQ(FocusedName(), "bottom");
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 200.0f);
    // At the end of the list it stays, and going up scrolls back.
    const float end = grid->LocalPosition().y;
    focus_->Move(D::Down);
    EXPECT_EQ(FocusedName(), "bottom");
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, end);
    // With the grid at 200 the top tile spans y 200 to 300, above the view, so going up has to
    // scroll before it can take the focus.
    focus_->Move(D::Up);
    focus_->Move(D::Up);
    EXPECT_EQ(FocusedName(), "top");
}

TEST_F(FocusTest, TheRingSurroundsTheFocusedNodeOnlyWhileShown) {
    DrawList list;
    focus_->AppendRing(list);
    EXPECT_TRUE(list.commands.empty());
    focus_->FocusIndex(1);
    const auto rect = focus_->RingRect();
    ASSERT_TRUE(rect.has_value());
    // Tile a is centred at (-150, 200) and 100 wide and high, so its left edge is at -200 and its
    // top edge at 250.
    EXPECT_FLOAT_EQ(rect->x, Pixel(-200, 0).x);
    EXPECT_FLOAT_EQ(rect->y, Pixel(0, 250).y);
    EXPECT_FLOAT_EQ(rect->width, 100.0f);
    focus_->AppendRing(list);
    ASSERT_EQ(list.commands.size(), 4u);
    for (const DrawCommand& bar : list.commands) {
        EXPECT_EQ(bar.type, DrawCommand::Type::Fill);
        for (const ScreenPoint& p : bar.quad) {
            // Just outside the node, never over its middle.
            EXPECT_TRUE(p.x <= rect->x || p.x >= rect->x + rect->width || p.y <= rect->y ||
                        p.y >= rect->y + rect->height);
        }
    }
    focus_->Hide();
    EXPECT_FALSE(focus_->RingRect().has_value());
    // A move after hiding shows the same node again before moving on.
    focus_->Move(D::Right);
    EXPECT_EQ(FocusedName(), "a");
    EXPECT_TRUE(focus_->Visible());
}

}  // namespace
}  // namespace eng
