/*
 * Checks the curves behind tweens, then tweens that run on nodes of a UI world. A test sets the
 * fields, usually calls ResetToBeginning and PlayForward, and steps the world by fixed times, so
 * values can be worked out from the seconds passed. Besides progress, delay, styles and time
 * scale, the tests cover finish handlers, nodes destroyed while a tween runs, MoveTo and the
 * replay of start tweens. The fixture's sprite on node n is what the alpha tweens fade.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/ui/Tweens.h"
#include "tests/engine/ui/UITestSupport.h"

namespace eng {
namespace {

TEST(TweenCurveTest, BuiltInCurvesRunFromZeroToOne) {
    for (TweenCurve curve :
         {TweenCurve::Linear, TweenCurve::EaseIn, TweenCurve::EaseOut, TweenCurve::EaseInOut}) {
        EXPECT_FLOAT_EQ(EvaluateTweenCurve(curve, {}, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateTweenCurve(curve, {}, 1.0f), 1.0f);
        // Time past the end is held at 1, so a late frame can't overshoot the target.
        EXPECT_FLOAT_EQ(EvaluateTweenCurve(curve, {}, 2.0f), 1.0f);
    }
    // The easing values are those of squares: 0.5 x 0.5 is 0.25 going in, and 1 - 0.25 is 0.75
    // going out. EaseInOut joins two halves, 2 x 0.25 x 0.25 = 0.125 and its mirror image, 0.875.
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::EaseIn, {}, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::EaseOut, {}, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::EaseInOut, {}, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::EaseInOut, {}, 0.75f), 0.875f);
}

TEST(TweenCurveTest, CustomCurveInterpolatesItsKeys) {
    // Pairs of time and value. Halfway to the key at 0.5 the value is halfway to 1.
    const std::vector<Vec2> keys{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::Custom, keys, 0.25f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::Custom, keys, 0.5f), 1.0f);
    // A custom curve ends on its last key, which need not be 1.
    EXPECT_FLOAT_EQ(EvaluateTweenCurve(TweenCurve::Custom, keys, 1.0f), 0.5f);
}

class TweenTest : public test::UIFixture {
  protected:
    Sprite* sprite_ = nullptr;
    Node* node_ = nullptr;

    void SetUp() override {
        // The world and UI node come from the base set-up, so it has to run before Child.
        UIFixture::SetUp();
        node_ = Child("n");
        sprite_ = AddWidget<Sprite>(node_, 10.0f, 10.0f);
    }

    // Adds a linear fade from 0 to 1 without starting it, so that the caller can still change
    // fields. The alpha then equals the share of the duration that has passed.
    TweenAlpha* Fade(float duration, float delay) {
        auto* t = node_->AddComponent<TweenAlpha>();
        t->from = 0.0f;
        t->to = 1.0f;
        t->duration = duration;
        t->delay = delay;
        return t;
    }

    // The default of a quarter second has an exact float value, so the sums of steps don't drift.
    void Steps(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i)
            world_->Step(seconds);
    }
};

TEST_F(TweenTest, DelayThenDurationThenFinishedOnce) {
    TweenAlpha* t = Fade(1.0f, 0.5f);
    int finished = 0;
    t->AddOnFinished(Callback<void()>::Closure([&] { ++finished; }));
    t->ResetToBeginning();
    t->PlayForward();
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.0f);
    Steps(2);  // 0.5 s: the delay is over, nothing moved yet
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.0f);
    Steps(2);  // 1.0 s
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.5f);
    EXPECT_TRUE(t->IsPlaying());
    Steps(2);  // 1.5 s
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 1.0f);
    EXPECT_FALSE(t->IsPlaying());
    // Another second after the end, to show that the handler isn't called again.
    Steps(4);
    EXPECT_EQ(finished, 1);
}

// Only an end that calls someone is waited on; a headless front end may skip the frames between.
TEST_F(TweenTest, TellsTheFrameDemandOfAnEndSomeoneWaitsOn) {
    struct Case {
        const char* name;
        TweenStyle style;
        bool handler;
        // Seconds until the end as seen after one step, or nothing if the tween asks for no frame.
        std::optional<double> soonest;
    };
    const Case cases[] = {
        {"once, waited on", TweenStyle::Once, true, 1.25},
        {"once, nobody waits", TweenStyle::Once, false, std::nullopt},
        {"a loop never ends", TweenStyle::Loop, true, std::nullopt},
    };
    for (const Case& c : cases) {
        TweenAlpha* t = Fade(1.0f, 0.5f);
        t->style = c.style;
        if (c.handler)
            t->AddOnFinished(Callback<void()>::Closure([] {}));
        t->ResetToBeginning();
        t->PlayForward();
        // A quarter second of the 0.5 delay and 1.0 duration is used up, which leaves 1.25.
        Steps(1);
        const std::optional<double> soonest = FrameDemand::Soonest();
        // Asserted, because the value is read below only on the strength of the expected side.
        ASSERT_EQ(soonest.has_value(), c.soonest.has_value()) << c.name;
        if (c.soonest) {
            EXPECT_NEAR(*soonest, *c.soonest, 1e-5) << c.name;
        }
        // Clears the tween away before the next case, so that Soonest answers for one tween at a
        // time.
        Destroy(t);
        Steps(1);
    }
}

TEST_F(TweenTest, PartOfAFrameBeyondTheDelayCounts) {
    TweenAlpha* t = Fade(1.0f, 0.25f);
    t->ResetToBeginning();
    t->PlayForward();
    // One frame of 0.5 s covers the delay of 0.25 and leaves 0.25 s for the fade. If the rest of
    // that frame were lost, alpha would still be 0.
    world_->Step(0.5f);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.25f);
}

TEST_F(TweenTest, CurveShapesTheWayAndEndsOnTheTarget) {
    TweenAlpha* t = Fade(1.0f, 0.0f);
    t->curve = TweenCurve::EaseIn;
    t->ResetToBeginning();
    t->PlayForward();
    Steps(2);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.25f);
    // Runs to 1.25 s, beyond the end, and the alpha stays on the target.
    Steps(3);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    TweenAlpha* scaled = Fade(1.0f, 0.0f);
    Node* other = Child("other");
    auto* unscaled = other->AddComponent<TweenPosition>();
    unscaled->to = {100.0f, 0.0f, 0.0f};
    unscaled->ignoreTimeScale = true;
    // Stops scaled time, while the world is still stepped with real seconds. The position tween,
    // which ignores the scale, gets halfway in 0.5 s.
    Time::SetTimeScale(0.0f);
    scaled->ResetToBeginning();
    scaled->PlayForward();
    unscaled->ResetToBeginning();
    unscaled->PlayForward();
    Steps(2);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 50.0f);
    Time::SetTimeScale(2.0f);
    // A step of 0.25 s counts double at scale 2. The fade stands at 0.5, so nothing was gathered
    // while time was frozen.
    Steps(1);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.5f);
}

TEST_F(TweenTest, ResetAppliesTheStartAndPlayingTwiceRestartsTheDelayOnlyAfterReset) {
    TweenAlpha* t = Fade(1.0f, 0.5f);
    // A value that is neither end, so the 0 below can only come from the reset.
    sprite_->SetAlpha(0.7f);
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.0f);
    t->PlayForward();
    // 1.5 s, exactly the delay and the duration together.
    Steps(6);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 1.0f);
    t->from = 1.0f;
    t->to = 0.0f;
    // Puts the new start value on the sprite at once and makes the delay count again; the finished
    // tween is used a second time this way.
    t->ResetToBeginning();
    t->PlayForward();
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 1.0f);
    Steps(3);  // 0.5 s of delay, then a quarter of the way
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.75f);
}

TEST_F(TweenTest, ReverseAndRepeatingStyles) {
    TweenAlpha* t = Fade(1.0f, 0.0f);
    t->ResetToBeginning();
    t->PlayForward();
    Steps(2);
    // Turns round at 0.5 without a reset, so one step leads back to 0.25.
    t->PlayReverse();
    Steps(1);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.25f);

    t->style = TweenStyle::PingPong;
    // Goes on from 0.25, as there is no reset here either.
    t->PlayForward();
    Steps(4);  // 0.25 -> 1 -> back to 0.75
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.75f);
    EXPECT_TRUE(t->IsPlaying());

    t->style = TweenStyle::Loop;
    t->ResetToBeginning();
    t->PlayForward();
    // 1.25 s on a duration of 1 wraps round once and leaves 0.25.
    Steps(5);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.25f);
}

TEST_F(TweenTest, AlphaTweenPrefersThePanelAndWarnsOnceWithoutTarget) {
    // Panel and sprite share the node, so the tween has both to choose from.
    Panel* panel = node_->AddComponent<Panel>();
    TweenAlpha* t = Fade(1.0f, 0.0f);
    // Sample applies a point of the tween directly, without playing it or stepping the world.
    t->Sample(0.5f);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 1.0f);

    LogCapture log;
    Node* bare = Child("bare");
    auto* lonely = bare->AddComponent<TweenAlpha>();
    lonely->Sample(0.5f);
    lonely->Sample(1.0f);
    // The whole list is compared, so two samples must leave exactly one warning, with the node's
    // path in it.
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"TweenAlpha on \"UIRoot/bare\": no Panel or widget to fade"});
}

TEST_F(TweenTest, TransformAndColourTweensReachTheirTargets) {
    auto* pos = node_->AddComponent<TweenPosition>();
    pos->from = {0, 0, 0};
    pos->to = {0, 300, 0};
    auto* scale = node_->AddComponent<TweenScale>();
    scale->from = {0.6f, 0.6f, 1.0f};
    scale->to = Vec3::One();
    auto* rot = node_->AddComponent<TweenRotation>();
    rot->to = {0, 90, 0};
    auto* color = node_->AddComponent<TweenColor>();
    color->from = {1, 0, 0, 1};
    color->to = {0, 0, 1, 0.5f};
    // Four different types on one node, handled through their common base. They drive separate
    // properties and must not get in each other's way.
    for (Tweener* t : std::initializer_list<Tweener*>{pos, scale, rot, color}) {
        t->duration = 0.5f;
        t->ResetToBeginning();
        t->PlayForward();
    }
    // The reset has already applied the start values, before any step.
    EXPECT_EQ(node_->LocalScale(), (Vec3{0.6f, 0.6f, 1.0f}));
    Steps(1);
    EXPECT_FLOAT_EQ(node_->LocalPosition().y, 150.0f);
    Steps(1);
    // Exact comparison: the end must land on the target itself, without a rounding error left
    // over.
    EXPECT_EQ(node_->LocalPosition(), (Vec3{0, 300, 0}));
    EXPECT_EQ(node_->LocalScale(), Vec3::One());
    EXPECT_EQ(node_->LocalEulerAngles(), (Vec3{0, 90, 0}));
    EXPECT_EQ(sprite_->GetColor(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(TweenTest, CopiedTimingAndTemplatesThatPlayOnStart) {
    TweenAlpha* fadeTemplate = Fade(0.5f, 0.0f);
    fadeTemplate->curve = TweenCurve::Custom;
    fadeTemplate->keys = {{0, 0}, {1, 1}};
    Node* panelNode = Child("panel");
    panelNode->AddComponent<Panel>()->SetAlpha(0.3f);
    auto* fade = panelNode->AddComponent<TweenAlpha>();
    // Takes over the duration and the curve, so that one tween can be the pattern for others. It
    // doesn't start the tween.
    fade->CopyTimingFrom(*fadeTemplate);
    EXPECT_FLOAT_EQ(fade->duration, 0.5f);
    EXPECT_EQ(fade->curve, TweenCurve::Custom);

    auto* auto_ = Child("auto")->AddComponent<TweenPosition>();
    auto_->to = {10, 0, 0};
    auto_->duration = 0.5f;
    auto_->playOnStart = true;
    Steps(1);  // Start resets and plays; the tween moves from the next frame on
    EXPECT_FLOAT_EQ(auto_->node()->LocalPosition().x, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(auto_->node()->LocalPosition().x, 5.0f);
    // The copied fade was never played or sampled, so the panel keeps its alpha of 0.3.
    EXPECT_FLOAT_EQ(panelNode->GetComponent<Panel>()->Alpha(), 0.3f);
}

TEST_F(TweenTest, FinishHandlerMayDestroyTheNode) {
    TweenAlpha* t = Fade(0.25f, 0.0f);
    int later = 0;
    // Destroys the node that owns the tween while the tween is still calling its handlers. The
    // second handler must then be skipped, and going through the list must survive the loss of its
    // owner.
    t->AddOnFinished(Callback<void()>::Closure([this] { Destroy(node_); }));
    t->AddOnFinished(Callback<void()>::Closure([&later] { ++later; }));
    t->ResetToBeginning();
    t->PlayForward();
    Steps(3);
    EXPECT_EQ(uiNode_->Find("n"), nullptr);
    EXPECT_EQ(later, 0);
}

TEST_F(TweenTest, TweensDieWithTheirNode) {
    TweenAlpha* t = Fade(1.0f, 0.0f);
    // Can be asked after the tween is gone, when the plain pointer t must no longer be used.
    const ComponentRef<TweenAlpha> ref(t);
    int finished = 0;
    t->AddOnFinished(Callback<void()>::Closure([&] { ++finished; }));
    t->PlayForward();
    Destroy(node_);
    // 2 s, twice the duration, so the end would have come had the tween lived on.
    Steps(8);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, MoveToEasesInAndOutAndRestartsFromWhereItIs) {
    node_->SetLocalPosition({0, 0, 0});
    MoveTween* move = MoveTo(*node_, {100, 0, 0}, 1.0f);
    ASSERT_NE(move, nullptr);
    Steps(1);
    // The ease-in-out values at a quarter, a half and three quarters, times 100: 12.5, 50 and
    // 87.5.
    EXPECT_FLOAT_EQ(node_->LocalPosition().x, 12.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(node_->LocalPosition().x, 50.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(node_->LocalPosition().x, 87.5f);

    // A new move starts from here, with the same component.
    EXPECT_EQ(MoveTo(*node_, {87.5f, 100, 0}, 0.5f), move);
    // 0.5 s, the full length of the second move. Had it kept the old start or the old duration, it
    // would not be at its target yet.
    Steps(2);
    EXPECT_EQ(node_->LocalPosition(), (Vec3{87.5f, 100, 0}));
    Steps(2);
    EXPECT_EQ(node_->LocalPosition(), (Vec3{87.5f, 100, 0}));

    // No duration means nothing to animate: the node is placed at once and there is no tween to
    // return.
    EXPECT_EQ(MoveTo(*node_, {1, 2, 3}, 0.0f), nullptr);
    EXPECT_EQ(node_->LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(TweenTest, MoveToUsesScaledTime) {
    MoveTo(*node_, {100, 0, 0}, 1.0f);
    // Set after the move has begun, so the scale must be read as the move runs and not just once
    // at the start.
    Time::SetTimeScale(0.0f);
    Steps(4);
    EXPECT_FLOAT_EQ(node_->LocalPosition().x, 0.0f);
}

// A pooled copy shown again: its start tweens play from the top, down to hidden children; the
// rest are left as they were.
TEST_F(TweenTest, RestartStartTweensReplaysOnlyTheTweensThatPlayOnStart) {
    TweenAlpha* starts = Fade(1.0f, 0.0f);
    starts->playOnStart = true;
    // A child of the tweened node, to check that the restart reaches further down than the node
    // itself.
    Node* hidden = Child("hidden", 0, 0, node_);
    AddWidget<Sprite>(hidden, 10.0f, 10.0f);
    auto* deep = hidden->AddComponent<TweenScale>();
    deep->from = {1, 1, 1};
    deep->to = {3, 3, 1};
    deep->playOnStart = true;
    Node* other = Child("other", 0, 0, node_);
    auto* manual = other->AddComponent<TweenPosition>();
    manual->to = {10, 0, 0};
    Steps(8);  // the start tweens play and end
    ASSERT_FALSE(starts->IsPlaying());
    ASSERT_FLOAT_EQ(sprite_->Alpha(), 1.0f);
    ASSERT_FLOAT_EQ(hidden->LocalScale().x, 3.0f);
    // Inactive from here on, yet the restart has to find its tween and put the scale back to 1 at
    // once.
    hidden->SetActive(false);

    RestartStartTweens(*node_);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.0f) << "back at its start at once";
    EXPECT_TRUE(starts->IsPlaying());
    EXPECT_TRUE(deep->IsPlaying());
    EXPECT_FLOAT_EQ(hidden->LocalScale().x, 1.0f);
    // Has no playOnStart and was never played, so the restart must not be what sets it going.
    EXPECT_FALSE(manual->IsPlaying());
    Steps(2);
    EXPECT_FLOAT_EQ(sprite_->Alpha(), 0.5f);
}

}  // namespace
}  // namespace eng
