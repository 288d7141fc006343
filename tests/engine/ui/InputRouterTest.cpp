/*
 * Drives an input router with made-up pointers, wheel turns and keys, and checks which node
 * receives which events and in what order. The fixture places sprites in design coordinates,
 * converts test points to pixels before they reach the router, and has a listener on each target
 * append "name:event" to one shared list that the tests compare. Long presses and timed presses
 * move on when a frame is stepped and the router ticked. Later tests put a scroll view around the
 * targets, so that drags and the wheel move content while hit tests respect the view's edges.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

class InputRouterTest : public test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The router is built on world_, so it is made after the base fixture's SetUp and dropped
        // before the base TearDown runs.
        router_ = std::make_unique<InputRouter>(*world_);
    }
    void TearDown() override {
        router_.reset();
        UIFixture::TearDown();
    }

    // A 100 x 100 node at (x, y) drawn by an unnamed sprite, whose events are written to
    // events_ as "name:event".
    Node* Target(const std::string& name, float x, float y, int depth = 0, Node* parent = nullptr) {
        Node* node = Child(name, x, y, parent);
        AddWidget<Sprite>(node, 100.0f, 100.0f, depth);
        Listen(node);
        return node;
    }

    void Listen(Node* node) {
        UIEventListener* l = UIEventListener::Get(node);
        const std::string name = node->Name();
        // The name is copied into the closure, and each handler holds its own copy of add, so the
        // handlers stay usable after Listen returns.
        auto add = [this, name](const std::string& what) { events_.push_back(name + ":" + what); };
        l->onClick = UIEventListener::NodeHandler::Closure([add](Node*) { add("click"); });
        l->onPress = UIEventListener::StateHandler::Closure(
            [add](Node*, bool down) { add(down ? "press" : "release"); });
        l->onHover = UIEventListener::StateHandler::Closure(
            [add](Node*, bool in) { add(in ? "hover" : "unhover"); });
        l->onDragStart = UIEventListener::NodeHandler::Closure([add](Node*) { add("dragstart"); });
        l->onDrag = UIEventListener::DragHandler::Closure([this, add](Node*, Vec2 d) {
            lastDrag_ = d;
            add("drag");
        });
        l->onDragOver = UIEventListener::NodeHandler::Closure([add](Node*) { add("dragover"); });
        l->onDragOut = UIEventListener::NodeHandler::Closure([add](Node*) { add("dragout"); });
        l->onDragEnd = UIEventListener::NodeHandler::Closure([add](Node*) { add("dragend"); });
        l->onLongPress = UIEventListener::NodeHandler::Closure([add](Node*) { add("long"); });
    }

    // Pointer 0 is the mouse, which hovers; the default 1 stands for a touch.
    void Pointer(PointerEvent::Type type, float x, float y, int id = 1) {
        const ScreenPoint p = Pixel(x, y);
        router_->HandlePointer({type, id, p.x, p.y});
    }
    void Down(float x, float y, int id = 1) { Pointer(PointerEvent::Type::Down, x, y, id); }
    void Move(float x, float y, int id = 1) { Pointer(PointerEvent::Type::Move, x, y, id); }
    void Up(float x, float y, int id = 1) { Pointer(PointerEvent::Type::Up, x, y, id); }

    // One frame of `seconds`, with the router's per-frame work.
    void Frame(float seconds) {
        // The step advances time first, so Tick sees the new time when it decides on long presses
        // and timed releases.
        world_->Step(seconds);
        router_->Tick();
    }

    std::unique_ptr<InputRouter> router_;
    std::vector<std::string> events_;
    Vec2 lastDrag_{};
};

using Events = std::vector<std::string>;

TEST_F(InputRouterTest, TapOnANodeIsPressReleaseClick) {
    Target("a", 0, 0);
    Down(10, 10);
    Up(12, 8);
    EXPECT_EQ(events_, (Events{"a:press", "a:release", "a:click"}));
}

TEST_F(InputRouterTest, TopmostByDrawOrderIsHit) {
    Target("low", 0, 0, 5);
    Target("high", 0, 0, 6);
    Target("later", 40, 0, 6);  // same depth, later in the tree: drawn over "high"
    EXPECT_EQ(router_->HitTest(Pixel(0, 0))->Name(), "later");
    // "later" covers x -10..90 and "high" -50..50, so x = -40 lies outside "later" and falls to
    // "high", which beats "low" by depth.
    EXPECT_EQ(router_->HitTest(Pixel(-40, 0))->Name(), "high");
    EXPECT_EQ(router_->HitTest(Pixel(200, 200)), nullptr);
    // A panel is ordered among its siblings by its own depth, whatever its widgets' depths.
    Node* above = Child("above");
    // Panel depth 7 is compared with the siblings' 6, so the sprite's own -100 does not push it
    // below them.
    above->AddComponent<Panel>()->SetDepth(7);
    Target("panelled", 0, 0, -100, above);
    EXPECT_EQ(router_->HitTest(Pixel(0, 0))->Name(), "panelled");
}

TEST_F(InputRouterTest, HiddenFadedAndDecorativeNodesAreNotHit) {
    Node* under = Target("under", 0, 0, 0);
    Node* hidden = Target("hidden", 0, 0, 1);
    hidden->SetActive(false);
    Node* faded = Target("faded", 0, 0, 2);
    faded->GetComponent<Sprite>()->SetAlpha(0.0f);
    // A sprite without a listener, collider or button only decorates.
    AddWidget<Sprite>(Child("decor"), 100.0f, 100.0f, 3);
    EXPECT_EQ(router_->HitTest(Pixel(0, 0)), under);
}

TEST_F(InputRouterTest, ColliderCatchesWithoutAWidgetAndBlocksWhatIsBelow) {
    Target("under", 0, 0);
    Node* blocker = Child("blocker");
    // The rectangle covers the whole 720 x 1280 design area. The blocker has no listener, so the
    // press ends there and "under" hears nothing.
    blocker->AddComponent<Collider>()->SetRect({0.0f, 0.0f}, {720.0f, 1280.0f});
    blocker->GetComponent<Collider>()->SetDepth(10);
    EXPECT_EQ(router_->HitTest(Pixel(0, 0)), blocker);
    Down(0, 0);
    Up(0, 0);
    EXPECT_TRUE(events_.empty());
}

TEST_F(InputRouterTest, EdgeOnNodeIsNotHit) {
    Node* card = Target("card", 0, 0);
    // Scaled to zero width, as in the middle of a card flip, the node covers no area to hit.
    card->SetLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(router_->HitTest(Pixel(0, 0)), nullptr);
}

TEST_F(InputRouterTest, DisabledButtonGetsNothingButStillBlocks) {
    Target("under", 0, 0, 0);
    Node* button = Target("button", 0, 0, 1);
    Button* b = button->AddComponent<Button>();
    b->SetIsEnabled(false);
    Down(0, 0);
    Move(2, 2);
    Up(0, 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(router_->Press(button, 0.0));
    EXPECT_TRUE(events_.empty());

    b->SetIsEnabled(true);
    Down(0, 0);
    EXPECT_TRUE(b->IsPressed());
    Up(0, 0);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(events_, (Events{"button:press", "button:release", "button:click"}));
}

TEST_F(InputRouterTest, ButtonDisabledDuringThePressGivesNoClick) {
    Node* button = Target("button", 0, 0);
    Button* b = button->AddComponent<Button>();
    Down(0, 0);
    // Whether a click follows is settled at the release, by the button's state then; the release
    // itself is still sent so that the press is not left open.
    b->SetIsEnabled(false);
    Up(0, 0);
    EXPECT_EQ(events_, (Events{"button:press", "button:release"}));
}

struct MoveCase {
    const char* name;
    float dx;
    float dy;
    bool click;
};

class ClickThresholdTest : public InputRouterTest,
                           public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClickThresholdTest, SmallMovesStillClickLargerOnesDrag) {
    Target("a", 0, 0);
    Down(0, 0);
    Move(GetParam().dx, GetParam().dy);
    Up(GetParam().dx, GetParam().dy);
    const bool clicked = std::find(events_.begin(), events_.end(), "a:click") != events_.end();
    const bool dragged = std::find(events_.begin(), events_.end(), "a:dragstart") != events_.end();
    EXPECT_EQ(clicked, GetParam().click);
    EXPECT_EQ(dragged, !GetParam().click);
}

// The limit of 16 is inclusive and goes by distance: (11, 11) is about 15.6 long and still clicks,
// though its parts add up to 22.
INSTANTIATE_TEST_SUITE_P(Moves, ClickThresholdTest,
                         ::testing::Values(MoveCase{"Still", 0, 0, true},
                                           MoveCase{"AtThreshold", 16, 0, true},
                                           MoveCase{"Diagonal", 11, 11, true},
                                           MoveCase{"Beyond", 17, 0, false},
                                           MoveCase{"BeyondVertically", 0, -30, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(InputRouterTest, ThresholdIsInDesignUnitsOnAnyScreen) {
    Screen::SetSize(1440, 2560);
    Target("a", 0, 0);
    // 30 pixels on this screen are 15 design units: still a click.
    router_->HandlePointer({PointerEvent::Type::Down, 1, 720.0f, 1280.0f});
    // Measured in raw pixels, this move of 30 would pass the limit of 16 and start a drag.
    router_->HandlePointer({PointerEvent::Type::Move, 1, 750.0f, 1280.0f});
    router_->HandlePointer({PointerEvent::Type::Up, 1, 750.0f, 1280.0f});
    EXPECT_EQ(events_.back(), "a:click");
}

TEST_F(InputRouterTest, ReleaseElsewhereOrCancelledIsNoClick) {
    Target("a", -200, 0);
    Target("b", 200, 0);
    // Without this the 400-unit way would count as a drag, and the missing click would not prove
    // that the release node matters.
    router_->SetDragThreshold(1000.0f);
    Down(-200, 0);
    Up(200, 0);
    EXPECT_EQ(events_, (Events{"a:press", "a:release"}));

    // A cancelled pointer (the window lost focus) releases without a click.
    events_.clear();
    Down(-200, 0);
    Pointer(PointerEvent::Type::Cancel, -200, 0);
    EXPECT_EQ(events_, (Events{"a:press", "a:release"}));
    EXPECT_EQ(router_->ActivePointerCount(), 0);
}

TEST_F(InputRouterTest, DragReportsStartMovesCrossingAndEnd) {
    Target("a", -200, 0);
    Target("b", 200, 0);
    Down(-200, 0);
    Move(-180, 0);  // beyond the threshold: the drag starts with the whole way so far
    EXPECT_FLOAT_EQ(lastDrag_.x, 20.0f);
    Move(-180, 10);
    EXPECT_FLOAT_EQ(lastDrag_.y, 10.0f);
    // The drag goes on belonging to a: b is told only that something is over it, and the release
    // and the end go to a.
    Move(200, 10);
    Up(200, 10);
    EXPECT_EQ(events_, (Events{"a:press", "a:dragstart", "a:drag", "a:drag", "a:drag", "a:dragout",
                               "b:dragover", "a:release", "a:dragend"}));
}

TEST_F(InputRouterTest, MouseHoverFollowsThePointerButNotWhilePressed) {
    Target("a", -200, 0);
    Target("b", 200, 0);
    Move(-200, 0, 0);
    Move(-190, 0, 0);
    Move(200, 0, 0);
    Down(200, 0, 0);
    // While the mouse is held down, crossing to a is reported as a drag. Hover waits: b:unhover
    // and a:hover come after the release has been handled.
    Move(-200, 0, 0);
    Up(-200, 0, 0);
    Move(500, 500, 0);
    EXPECT_EQ(events_, (Events{"a:hover", "a:unhover", "b:hover", "b:press", "b:dragstart",
                               "b:drag", "b:dragout", "a:dragover", "b:release", "b:dragend",
                               "b:unhover", "a:hover", "a:unhover"}));
}

TEST_F(InputRouterTest, TouchPointersDoNotHover) {
    Target("a", 0, 0);
    Move(0, 0, 3);
    EXPECT_TRUE(events_.empty());
}

TEST_F(InputRouterTest, AThrowingHandlerIsLoggedAndRoutingGoesOn) {
    LogCapture log;
    Node* a = Target("a", 0, 0);
    // This replaces the handler set by Listen, so no a:press or a:release is recorded. It throws
    // for both down and up, which gives two log entries, and the click still arrives.
    UIEventListener::Get(a)->onPress = UIEventListener::StateHandler::Closure(
        [](Node*, bool) { throw std::runtime_error("press broke"); });
    Down(0, 0);
    Up(0, 0);
    EXPECT_EQ(events_, (Events{"a:click"}));
    EXPECT_EQ(log.Texts(LogLevel::Exception), (Events{"press broke", "press broke"}));
}

TEST_F(InputRouterTest, AClickMayDestroyItsOwnPanel) {
    Node* panel = Child("panel");
    Node* a = Target("a", 0, 0, 0, panel);
    // The click destroys an ancestor of its own node while the router is still handling the
    // release. The second tap checks that the router copes once the node is gone.
    UIEventListener::Get(a)->onClick =
        UIEventListener::NodeHandler::Closure([panel](Node*) { Destroy(panel); });
    Down(0, 0);
    Up(0, 0);
    world_->Step(0.1f);
    EXPECT_EQ(router_->HitTest(Pixel(0, 0)), nullptr);
    Down(0, 0);
    Up(0, 0);
}

TEST_F(InputRouterTest, ALongPressFiresOnceAndIsNoClick) {
    Target("a", 0, 0);
    Down(0, 0);
    // Twelve frames make 3 s, well past the long press time, and the long press must fire once and
    // suppress the click. The second hold lasts 0.75 s, too short, so it clicks.
    for (int i = 0; i < 12; ++i)
        Frame(0.25f);
    Up(0, 0);
    EXPECT_EQ(events_, (Events{"a:press", "a:long", "a:release"}));

    events_.clear();
    Down(0, 0);
    Frame(0.5f);
    Frame(0.25f);
    Up(0, 0);
    EXPECT_EQ(events_, (Events{"a:press", "a:release", "a:click"}));
}

TEST_F(InputRouterTest, ScriptedPressReleasesAfterItsTime) {
    Node* a = Target("a", 0, 0);
    // The hold ends at 3 s: after 8 frames, 2 s, the long press has come but the pointer still
    // counts as active; 4 more frames release it. No click follows, because of the long press.
    ASSERT_TRUE(router_->Press(a, 3.0));
    for (int i = 0; i < 8; ++i)
        Frame(0.25f);
    EXPECT_EQ(events_, (Events{"a:press", "a:long"}));
    EXPECT_EQ(router_->ActivePointerCount(), 1);
    for (int i = 0; i < 4; ++i)
        Frame(0.25f);
    EXPECT_EQ(events_, (Events{"a:press", "a:long", "a:release"}));
    EXPECT_EQ(router_->ActivePointerCount(), 0);

    events_.clear();
    // A zero time runs press, release and click within the call, with no frame needed.
    ASSERT_TRUE(router_->Press(a, 0.0));
    EXPECT_EQ(events_, (Events{"a:press", "a:release", "a:click"}));
    a->SetActive(false);
    EXPECT_FALSE(router_->Press(a, 0.0));
}

TEST_F(InputRouterTest, TapUsesDesignCoordinatesOfTheFirstRoot) {
    // The screen is 1.5 times the design size, so Tap must convert its coordinates; it returns the
    // node tapped, or null where there is none.
    Screen::SetSize(1080, 1920);
    Node* a = Target("a", 100, -300);
    EXPECT_EQ(router_->Tap(100, -300), a);
    EXPECT_EQ(events_, (Events{"a:press", "a:release", "a:click"}));
    EXPECT_EQ(router_->Tap(-300, 500), nullptr);
}

TEST_F(InputRouterTest, ScrolledOutItemsAreNotHitAndDragsScroll) {
    Node* viewNode = Child("view");
    ScrollView* view = AddWidget<ScrollView>(viewNode, 200.0f, 200.0f);
    view->SetMomentum(false);
    Node* grid = Child("grid", 0, 0, viewNode);
    Node* top = Target("top", 0, 50, 0, grid);
    Node* bottom = Target("bottom", 0, -250, 0, grid);
    EXPECT_EQ(router_->HitTest(Pixel(0, 50)), top);
    EXPECT_EQ(router_->HitTest(Pixel(0, -250)), nullptr);  // outside the view

    // Drag up by 120 units from the top item: the content follows within its bounds.
    Down(0, 50);
    // The view spans -100..100. After 120 units "bottom" covers -180..-80, so y = -90 lies both on
    // it and inside the view.
    Move(0, 170);
    Up(0, 170);
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 120.0f);
    EXPECT_EQ(router_->HitTest(Pixel(0, -90)), bottom);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "top:click"), 0);

    // Further up stops where the last item's bottom meets the view's bottom.
    Down(0, -90);
    // The way is 390 units, but the lower edge of "bottom" at -300 meets the view's at -100 after
    // 200 in total, so 80 more are applied.
    Move(0, 300);
    Up(0, 300);
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 200.0f);
}

TEST_F(InputRouterTest, TheWheelScrollsTheViewUnderItWithinItsBounds) {
    Node* viewNode = Child("view");
    ScrollView* view = AddWidget<ScrollView>(viewNode, 200.0f, 200.0f);
    view->SetMomentum(false);
    Node* grid = Child("grid", 0, 0, viewNode);
    Target("top", 0, 50, 0, grid);
    Target("bottom", 0, -250, 0, grid);
    // The result tells whether a view scrolled; a negative dy raises the content.
    const auto wheel = [this](float x, float y, float dy) {
        const ScreenPoint p = Pixel(x, y);
        return router_->HandleWheel({p.x, p.y, 0.0f, dy});
    };
    // Turning it down (towards the player) brings up what lies below.
    EXPECT_TRUE(wheel(0, 50, -1.0f));
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, InputRouter::kWheelStep);
    // Over the gap between items the view itself takes it; it stops at the last item.
    EXPECT_TRUE(wheel(0, -60, -5.0f));
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 200.0f);
    EXPECT_TRUE(wheel(0, 0, 1.0f));
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 200.0f - InputRouter::kWheelStep);
    // Outside the view nothing scrolls, and no click is made.
    EXPECT_FALSE(wheel(0, 400, 1.0f));
    EXPECT_FLOAT_EQ(grid->LocalPosition().y, 200.0f - InputRouter::kWheelStep);
    EXPECT_TRUE(events_.empty());
}

TEST_F(InputRouterTest, AWheelOverAHorizontalViewScrollsItSideways) {
    Node* viewNode = Child("view");
    ScrollView* view = AddWidget<ScrollView>(viewNode, 200.0f, 200.0f);
    view->SetMovement(ScrollView::Movement::Horizontal);
    Node* row = Child("row", 0, 0, viewNode);
    Target("left", -50, 0, 0, row);
    Target("right", 250, 0, 0, row);
    const ScreenPoint p = Pixel(-50, 0);
    // One wheel axis serves both directions: in a horizontal view dy moves the content along x,
    // and turning down shifts it left towards the right-hand item.
    EXPECT_TRUE(router_->HandleWheel({p.x, p.y, 0.0f, -1.0f}));
    EXPECT_FLOAT_EQ(row->LocalPosition().x, -InputRouter::kWheelStep);
    EXPECT_FLOAT_EQ(row->LocalPosition().y, 0.0f);
}

TEST_F(InputRouterTest, KeyHandlersAllRunEvenWhenOneThrows) {
    LogCapture log;
    std::vector<std::string> keys;
    // Added first, so that the recorder after it runs only if the exception is caught around this
    // one handler. It throws on both key events, hence two log entries.
    router_->AddKeyHandler(InputRouter::KeyHandler::Closure(
        [](const KeyEvent&) { throw std::runtime_error("key broke"); }));
    const auto record = InputRouter::KeyHandler::Closure(
        [&keys](const KeyEvent& e) { keys.push_back(e.key + (e.down ? "+" : "-")); });
    router_->AddKeyHandler(record);
    router_->HandleKey({"Escape", true});
    router_->HandleKey({"Escape", false});
    EXPECT_EQ(keys, (Events{"Escape+", "Escape-"}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    // The same handler value that was added identifies the one to remove; F11 then leaves the list
    // at two.
    EXPECT_TRUE(router_->RemoveKeyHandler(record));
    router_->HandleKey({"F11", true});
    EXPECT_EQ(keys.size(), 2u);
}

}  // namespace
}  // namespace eng
