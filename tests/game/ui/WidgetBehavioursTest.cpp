/*
 * Loads small scenes written as text, steps frames by hand, and reads back node activity, label
 * text, colour and position. Each test sets `scene` before Start(), because the world's scene
 * provider reads that string when it loads. These scenes replace the fixture's default UI root
 * with a node called "Root", which Find() starts from. The expected values follow from the frame
 * lengths passed to Frame() and Run().
 */
#include <gtest/gtest.h>

#include "game/ui/WidgetBehaviours.h"
#include "tests/game/ui/UIFixture.h"

namespace {

class WidgetBehavioursTest : public uitest::UIFixture {
  protected:
    // Looks the root up afresh on each call and gives null when it is missing, so a null result
    // can serve as proof that a node was destroyed.
    eng::Node* Find(const char* path) {
        return world->FindActive("Root") ? world->FindActive("Root")->Find(path) : nullptr;
    }
};

TEST_F(WidgetBehavioursTest, DelayedShowsAndHidesFollowScaledTime) {
    scene = R"(node Root
  node shown
    component ShowWaitTime
      WaitTime 0.5
  node hidden
    component HideWaitTime
      WaitTime 0.5
  node host
    component DelayShowNode
      WaitTime 0.5
      obj @target
  node target
)";
    Start();
    Frame(0.1f);
    EXPECT_FALSE(Find("shown")->ActiveSelf());
    EXPECT_TRUE(Find("hidden")->ActiveSelf());
    EXPECT_FALSE(Find("target")->ActiveSelf());
    // Six frames of 0.1 after the first one make 0.7 in total, past the 0.5 wait.
    Run(0.6f, 0.1f);
    EXPECT_TRUE(Find("shown")->ActiveSelf());
    EXPECT_FALSE(Find("hidden")->ActiveSelf());
    EXPECT_TRUE(Find("target")->ActiveSelf());
    // Enabled again, the delayed node hides and shows once more.
    Find("host")->SetActive(false);
    // The target must be hidden again at once, before another frame runs.
    Find("host")->SetActive(true);
    EXPECT_FALSE(Find("target")->ActiveSelf());
    Run(0.6f, 0.1f);
    EXPECT_TRUE(Find("target")->ActiveSelf());
}

TEST_F(WidgetBehavioursTest, TheBlinkerLightsOneNodeAtATimeAndGoesWithABrokenList) {
    scene = R"(node Root
  node blink
    component UIBlinker
      objList [@a, @b, @c]
      changeTime 0.2
  node a
  node b
  node c
  node lonely
    component UIBlinker
)";
    Start();
    auto lit = [&] {
        std::string out;
        for (const char* n : {"a", "b", "c"})
            out += Find(n)->ActiveSelf() ? n : "-";
        return out;
    };
    Frame(0.05f);
    EXPECT_EQ(lit(), "-b-") << "the first switch comes on the first frame";
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        // Four frames of 0.05 make one changeTime, so each pass sees one switch: b to c, then
        // round to a, then b.
        Run(0.2f, 0.05f);
        seen.push_back(lit());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"--c", "a--", "-b-"}));
    EXPECT_EQ(Find("lonely"), nullptr) << "an empty list destroys its node";
    eng::Destroy(Find("c"));
    // The blinker notices the destroyed node only while a frame runs.
    Frame(0.05f);
    EXPECT_EQ(Find("blink"), nullptr) << "a missing node destroys the blinker's node";
}

TEST_F(WidgetBehavioursTest, ACountingLabelStepsTowardItsAim) {
    scene = R"(node Root
  node n
    component Label
      text "10"
    component LabelCountTo
      AimNum 3
      Speed 3
)";
    Start();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        Frame();
        shown.push_back(LabelText(Find("n")));
    }
    // From 10 in steps of 3: 7, 4, then 3, because 4 - 3 = 1 would overshoot the aim.
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "4", "3", "3"}));
}

TEST_F(WidgetBehavioursTest, TheCountdownFlashesRedAndWhiteInItsLastSeconds) {
    scene = R"(node Root
  node clock
    component Label
      text "x"
    component LabelTimeCounter
)";
    Start();
    EXPECT_EQ(LabelText(Find("clock")), "00:00");
    auto* counter = Find("clock")->GetComponent<game::LabelTimeCounter>();
    counter->CountDownStart(10.0f);
    Frame(0.1f);
    EXPECT_EQ(LabelText(Find("clock")), "00:11");
    Run(2.5f, 0.1f);
    EXPECT_EQ(LabelText(Find("clock")), "00:09");
    auto* label = Find("clock")->GetComponent<eng::Label>();
    // Green is zero in red but not in white. Which colour is showing now is not assumed, only that
    // it changes.
    const bool redNow = label->GetColor().g == 0.0f;
    Run(0.6f, 0.1f);
    EXPECT_NE(label->GetColor().g == 0.0f, redNow) << "each refresh flips the colour";
    Run(12.0f, 0.1f);
    EXPECT_EQ(LabelText(Find("clock")), "00:00");
}

TEST_F(WidgetBehavioursTest, ScrollersRunLeftAndStopOrGoOncePast) {
    scene = R"(node Root
  node news
    component Label
      text ""
    component UIBroadcastScroller
      speed 100
  node bullet
    component Label
      text ""
    component UIBulletScroller
      speed 100
      from_x 200
      to_x -100
)";
    Start();
    auto* news = Find("news")->GetComponent<game::UIBroadcastScroller>();
    news->ReStart();
    EXPECT_FLOAT_EQ(Find("news")->LocalPosition().x, 340.0f);
    Run(1.0f, 0.1f);
    EXPECT_NEAR(Find("news")->LocalPosition().x, 240.0f, 0.01f);
    // From 240 it takes 5.9 seconds at 100 a second to reach -350, so 7.5 leaves room.
    Run(7.5f, 0.1f);
    EXPECT_FALSE(news->bMove) << "an empty line stops once left of -350";
    EXPECT_LT(Find("news")->LocalPosition().x, -350.0f);

    auto* bullet = Find("bullet")->GetComponent<game::UIBulletScroller>();
    Frame(0.1f);
    EXPECT_GE(bullet->speed, 110.0f) << "a plain line gets 10 to 29 more";
    EXPECT_LE(bullet->speed, 129.0f);
    // Back to from_x, so the distance left is known: 300 units, under 2.8 seconds at 110.
    bullet->Init();
    EXPECT_FLOAT_EQ(Find("bullet")->LocalPosition().x, 200.0f);
    Run(3.0f, 0.1f);
    EXPECT_EQ(Find("bullet"), nullptr);
}

}  // namespace
