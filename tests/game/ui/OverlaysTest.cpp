/*
 * Opens the game's overlay screens from their shipped templates and checks what a player would see
 * over time: a day-change cover, a message box, floating words with a top tip, a busy indicator
 * and a loading bar. The fixture loads the templates and starts the scene, then a test calls a
 * screen's singleton, advances time with Frame or Run and inspects the resulting nodes and tweens.
 * A panel appears only after a frame has passed, so calls made before that frame exercise the
 * early-call behaviour. The tests at the end need no scene and check pure text formatting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/ui/Slider.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/GlobalVariable.h"
#include "game/ui/WidgetBehaviours.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// The shipped panel templates, read from the source tree.
std::string ShippedTemplate(const std::string& name) {
    // Without the variable the path is relative to the working directory. A file that can't be
    // opened yields an empty string rather than an error here, so a wrong directory shows up later
    // as a missing panel.
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/content/ui/" + name + "_uipkg.node");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OverlaysTest : public uitest::UIFixture {
  protected:
    // Templates go in before Start, so they are in place by the time a test opens its first panel.
    OverlaysTest() {
        for (const char* name :
             {"ChangeDayEffectUI", "MessageBoxUI", "PopWordUI", "LoadingUI", "WaitLoadingUI"})
            AddTemplate(name, ShippedTemplate(name));
        Start();
    }
};

// One requested cover time with the moments it should lead to, in seconds from opening.
struct FadeCase {
    float asked;
    float spriteFadeStart;
    float closeAt;
};

class ChangeDayFadeTest : public OverlaysTest, public ::testing::WithParamInterface<FadeCase> {};

// Steps of 0.01 s are needed because the two checks around the closing time lie only 0.05 s apart.
TEST_P(ChangeDayFadeTest, TheCoverFadesItsSpriteAtTheEndAndClosesAfterIt) {
    const FadeCase c = GetParam();
    const float dt = 0.01f;
    game::ChangeDayEffectUI::Instance().Open(c.asked);
    Frame(dt);
    eng::Node* panel = Panel("ChangeDayEffectUI");
    ASSERT_NE(panel, nullptr);
    auto* sprite = panel->Find("Sprite")->GetComponent<eng::TweenAlpha>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NEAR(sprite->delay, c.spriteFadeStart, 1e-4);
    EXPECT_NEAR(sprite->duration, 0.25f, 1e-4);
    EXPECT_NEAR(panel->GetComponent<eng::TweenAlpha>()->duration, 0.25f, 1e-4);
    // The first Frame already used 0.01 s, so this check falls 0.02 s before closeAt and the next
    // one 0.03 s after it. For closeAt 0.6 that is 0.58 and 0.63.
    Run(c.closeAt - 0.03f, dt);
    EXPECT_NE(Panel("ChangeDayEffectUI"), nullptr);
    Run(0.05f, dt);
    EXPECT_EQ(Panel("ChangeDayEffectUI"), nullptr);
}

// The rows fit one rule: a time t of at least 0.5 s, the sprite fade starting at t - 0.25 and the
// close at t + 0.1. Asking for 1.0 gives 0.75 and 1.1; asking for 0.2 is treated as 0.5 and gives
// 0.25 and 0.6.
INSTANTIATE_TEST_SUITE_P(Times, ChangeDayFadeTest,
                         ::testing::Values(FadeCase{0.2f, 0.25f, 0.6f}, FadeCase{1.0f, 0.75f, 1.1f},
                                           FadeCase{0.6f, 0.35f, 0.7f}));

TEST_F(OverlaysTest, OpeningTheCoverAgainDoesNotRestartIt) {
    game::ChangeDayEffectUI::Instance().Open(1.0f);
    Frame(0.01f);
    Run(0.5f, 0.01f);
    game::ChangeDayEffectUI::Instance().Open(1.0f);
    // By now 1.16 s have passed since the first Open, just beyond its closing time of 1.1 s. Had
    // the second Open at 0.51 s restarted the cover, it would stay until about 1.61 s.
    Run(0.65f, 0.01f);
    EXPECT_EQ(Panel("ChangeDayEffectUI"), nullptr);
}

TEST_F(OverlaysTest, AMessageBoxShowsOneOrTwoButtonsAndAnswersAfterClosing) {
    auto& box = game::MessageBoxUI::Instance();
    std::vector<std::string> answers;
    box.OpenMassageTip("first", [&] { answers.push_back("ok first"); });
    Frame();
    eng::Node* panel = Panel("MessageBoxUI");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(LabelText(panel->Find("infoLabel")), "first");
    EXPECT_TRUE(panel->Find("ButtonOK")->ActiveSelf());
    EXPECT_FALSE(panel->Find("ButtonConfim")->ActiveSelf());
    EXPECT_FALSE(panel->Find("ButtonCancle")->ActiveSelf());

    // A second open while the box is up shows its own text and answers with its own callback.
    box.OpenMassageTip("second", [&] { answers.push_back("ok second"); });
    Frame();
    EXPECT_EQ(LabelText(panel->Find("infoLabel")), "second");
    eng::Node* ok = panel->Find("ButtonOK/Button");
    eng::UIEventListener::Get(ok)->onClick(ok);
    EXPECT_EQ(answers, std::vector<std::string>{"ok second"});
    // A second click during the fade is not a second answer.
    eng::UIEventListener::Get(ok)->onClick(ok);
    EXPECT_EQ(answers, std::vector<std::string>{"ok second"});
    // The background is hidden as soon as a fading close begins, so it serves as the sign that the
    // close is under way while the panel itself still exists.
    EXPECT_FALSE(panel->Find("bg")->ActiveSelf()) << "closing started before the answer";
    Run(0.3f);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);

    // The box has gone after each round, so the panel must be looked up again. The optional keeps
    // "no answer yet" apart from "answered no": an empty one equals neither true nor false.
    for (const bool confirm : {true, false}) {
        std::optional<bool> answer;
        box.OpenMassageConfim("sure?", [&](bool yes) { answer = yes; });
        Frame();
        panel = Panel("MessageBoxUI");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->Find("ButtonOK")->ActiveSelf());
        EXPECT_TRUE(panel->Find("ButtonCancle")->ActiveSelf());
        eng::Node* button = panel->Find(confirm ? "ButtonConfim/Button" : "ButtonCancle/Button");
        eng::UIEventListener::Get(button)->onClick(button);
        EXPECT_EQ(answer, confirm);
        Run(0.3f);
    }
}

// The answer runs while the first box is already fading out, so the question it opens takes over
// the same node and has to cancel the pending destroy.
TEST_F(OverlaysTest, ABoxOpenedFromAnAnswerStaysWithItsOwnQuestionAndAnswer) {
    auto& box = game::MessageBoxUI::Instance();
    std::vector<std::string> answers;
    box.OpenMassageTip("first", [&] {
        answers.push_back("first");
        game::MessageBoxUI::Instance().OpenMassageConfim(
            "next?", [&](bool yes) { answers.push_back(yes ? "next yes" : "next no"); });
    });
    Frame();
    eng::Node* panel = Panel("MessageBoxUI");
    ASSERT_NE(panel, nullptr);
    Run(0.3f);
    eng::Node* ok = panel->Find("ButtonOK/Button");
    // Two quick clicks: one answer; the second reaches the button only while it is shown, as
    // hit testing would deliver it, and the box the answer opened stays.
    eng::UIEventListener::Get(ok)->onClick(ok);
    if (ok->ActiveInHierarchy())
        eng::UIEventListener::Get(ok)->onClick(ok);
    // One second is well past the fade, so a destroy left over from the first box would have
    // removed the panel by now. Comparing with the old pointer shows that the node was reused, not
    // rebuilt.
    Run(1.0f);
    ASSERT_EQ(Panel("MessageBoxUI"), panel);
    EXPECT_EQ(LabelText(panel->Find("infoLabel")), "next?");
    EXPECT_TRUE(panel->Find("ButtonConfim")->ActiveSelf());
    EXPECT_EQ(answers, std::vector<std::string>{"first"});
    eng::Node* yes = panel->Find("ButtonConfim/Button");
    eng::UIEventListener::Get(yes)->onClick(yes);
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "next yes"}));
    Run(0.3f);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
}

TEST_F(OverlaysTest, AWordPoppedBeforeThePanelIsDroppedAndLaterWordsFloatForFourSeconds) {
    auto& words = game::PopWordUI::Instance();
    words.Pop("lost");
    Frame();
    eng::Node* panel = Tip("PopWordUI");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ChildCount(), 2) << "only the template and the top tip";
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, 420.0f);
    EXPECT_FALSE(panel->Find("word_item")->ActiveSelf());

    // Both words are copies of the inactive word_item, added after the two original children. That
    // makes index 2 the first word popped.
    words.Pop("+5", game::PopWordUI::Yellow());
    words.Pop("+7");
    ASSERT_EQ(panel->ChildCount(), 4);
    eng::Node* word = panel->Child(2);
    EXPECT_TRUE(word->ActiveSelf());
    EXPECT_EQ(LabelText(word), "+5");
    auto* move = word->GetComponent<eng::TweenPosition>();
    EXPECT_FLOAT_EQ(move->to.y, game::PopWordUI::kWordRise);
    // A word of the template's size at the top of its rise is still below the screen's top.
    const float size = word->GetComponent<eng::Label>()->FontSize();
    // The screen's top is at 640 and the panel sits at 420, so the rise and the font size together
    // must stay under 220.
    EXPECT_LT(panel->LocalPosition().y + move->to.y + size, 640.0f);
    EXPECT_FLOAT_EQ(word->GetComponent<eng::TweenScale>()->from.x, 0.6f);
    // The two runs end at 3.9 s and 4.1 s, on either side of the four-second lifetime.
    Run(3.9f);
    EXPECT_EQ(panel->ChildCount(), 4);
    Run(0.2f);
    EXPECT_EQ(panel->ChildCount(), 2);
}

TEST_F(OverlaysTest, TheTopTipLeavesTwoAndAHalfSecondsAfterTheLastCall) {
    auto& words = game::PopWordUI::Instance();
    words.ShowTopTip("early");  // before the panel: shown once it exists
    Frame();
    eng::Node* tip = Tip("PopWordUI")->Find("topTip/info");
    EXPECT_TRUE(tip->ActiveSelf());
    EXPECT_EQ(LabelText(tip->Find("Label")), "early");
    Run(1.0f);
    words.ShowTopTip("second");
    EXPECT_EQ(LabelText(tip->Find("Label")), "second");
    auto* slide = tip->GetComponent<eng::TweenPosition>();
    EXPECT_FLOAT_EQ(slide->to.y, -105.0f);
    // A timer still counting from "early" would have ended 1.5 s after the second call. At 2.4 s
    // the tip is still in place, so the second call restarted the wait; the next 0.2 s take it
    // past 2.5 s.
    Run(2.4f);
    EXPECT_FLOAT_EQ(slide->to.y, -105.0f);
    Run(0.2f);
    // Leaving is a new slide from the resting place at -105 out to 405, and the node stays active
    // while it moves.
    EXPECT_FLOAT_EQ(slide->from.y, -105.0f);
    EXPECT_FLOAT_EQ(slide->to.y, 405.0f);
    EXPECT_TRUE(tip->ActiveSelf());
}

// Hide comes before the panel exists, so the wish has to be remembered and applied on arrival. The
// later Show works on the existing node and needs no frame.
TEST_F(OverlaysTest, TheBusyIndicatorHiddenWhileLoadingAppearsHidden) {
    auto& busy = game::WaitLoadingUI::Instance();
    busy.Show();
    busy.Hide();
    Frame();
    ASSERT_NE(Panel("WaitLoadingUI"), nullptr);
    EXPECT_FALSE(Panel("WaitLoadingUI")->ActiveSelf());
    busy.Show();
    EXPECT_TRUE(Panel("WaitLoadingUI")->ActiveSelf());
}

TEST_F(OverlaysTest, TheLoadingBarFollowsFloatProgressEventsUntilThePanelGoes) {
    game::LoadingUI::Instance().Open();
    Frame();
    auto* bar = game::LoadingUI::Instance().progressbar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    auto& events = game::GameEventMgr::Instance();
    events.ExecuteEvent(game::GlobalVariable::Event_LoadingProgressbar, 0.4f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    // The listener accepts a float payload only; a string that reads as a number leaves the bar
    // where it was.
    events.ExecuteEvent(game::GlobalVariable::Event_LoadingProgressbar, std::string("0.9"));
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    Panels().ClosePanel(game::EUILogicType::LoadingUI);
    Frame();
    // No listener is left behind to reach a freed bar.
    events.ExecuteEvent(game::GlobalVariable::Event_LoadingProgressbar, 0.8f);
    // The raw bar pointer must not be used after the close, so the check goes through the screen's
    // reference, which turns null with the panel.
    EXPECT_EQ(game::LoadingUI::Instance().progressbar.Get(), nullptr);
}

TEST(LabelLoadingDotsTest, DotsGrowEveryTenFrames) {
    struct Case {
        int frames;
        const char* text;
    };
    // The count of dots is frames / 10, held at six from frame 60 to 99, and the cycle starts
    // again at 100. So 59 gives five dots and 60 gives six.
    for (const Case& c :
         {Case{1, "Loading"}, Case{9, "Loading"}, Case{10, "Loading."}, Case{59, "Loading....."},
          Case{60, "Loading......"}, Case{99, "Loading......"}, Case{100, "Loading"}}) {
        EXPECT_EQ(game::LabelLoadingDots::TextAfter(c.frames), c.text) << c.frames;
    }
}

TEST(LabelTimeUpDownCounterTest, ShowsSecondsMinutesOrAClockAfterItsTip) {
    struct Case {
        bool onlySecond;
        bool onlyMinute;
        int maxNum;
        int seconds;
        const char* text;
    };
    // The clock splits 3725 into 1 h, 2 min and 5 s. Minutes are seconds / 60 + 1, so 59 shows 1
    // and 60 shows 2. A maxNum above zero caps the number shown: 600 s would be 11 but shows 1.
    // Zero means no cap.
    for (const Case& c :
         {Case{false, false, 0, 0, "T 00:00:00"}, Case{false, false, 0, 3725, "T 01:02:05"},
          Case{true, false, 0, 42, "T 42"}, Case{true, false, 30, 42, "T 30"},
          Case{false, true, 0, 59, "T 1"}, Case{false, true, 0, 60, "T 2"},
          Case{false, true, 1, 600, "T 1"}}) {
        game::LabelTimeUpDownCounter counter;
        counter.tipStr = "T ";
        counter.bOnlySecond = c.onlySecond;
        counter.bOnlyMinute = c.onlyMinute;
        counter.maxNum = c.maxNum;
        EXPECT_EQ(counter.TextFor(c.seconds), c.text) << c.seconds;
    }
}

TEST(LabelTimeCounterTest, FormatsMinutesAndSeconds) {
    EXPECT_EQ(game::LabelTimeCounter::Format(0), "00:00");
    EXPECT_EQ(game::LabelTimeCounter::Format(75), "01:15");
    // Minutes don't roll over into hours, and a negative time is shown as zero.
    EXPECT_EQ(game::LabelTimeCounter::Format(3600), "60:00");
    EXPECT_EQ(game::LabelTimeCounter::Format(-4), "00:00");
}

}  // namespace
