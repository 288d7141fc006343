/*
 * Checks what one press of Escape does, depending on what is open. `HandleEscape` is called on the
 * fixture's world with the console, a message box, the loading screen or nothing showing. The
 * order is the point: the console goes first, then a box gets its answer, and with nothing left to
 * close the player is asked whether to quit.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/UIEventListener.h"
#include "game/console/GMUI.h"
#include "game/setup/EscapeKey.h"
#include "tests/game/ui/UIFixture.h"

namespace {

class EscapeKeyTest : public uitest::UIFixture {
  protected:
    // The templates and the console panel are registered before `Start`, ready for the tests to
    // open.
    EscapeKeyTest() {
        game::GMUI::ResetInstance();
        game::UILogicManager::Register<game::GMUI>(game::EUILogicType::GMUI);
        AddTemplate("GMUI", "node GMUI\n");
        AddTemplate("MessageBoxUI", R"(node MessageBoxUI
  component Panel
  node infoLabel
    component Label
  node ButtonOK
    node Button
  node ButtonConfim
    node Button
  node ButtonCancle
    node Button
)");
        AddPlainTemplate("LoadingUI");
        Start();
    }
    ~EscapeKeyTest() override { game::GMUI::ResetInstance(); }
};

TEST_F(EscapeKeyTest, TheConsoleIsHiddenFirst) {
    game::GMUI::Instance().Open();
    // An empty optional tells "not answered" apart from an answer of no, so the check below fails
    // even if Escape cancelled the box.
    std::optional<bool> answer;
    game::MessageBoxUI::Instance().OpenMassageConfim("q", [&](bool yes) { answer = yes; });
    Frame();
    ASSERT_TRUE(game::GMUI::Instance().IsShown());
    game::HandleEscape(*world);
    EXPECT_FALSE(game::GMUI::Instance().IsShown());
    EXPECT_FALSE(answer) << "one key, one step back";
}

TEST_F(EscapeKeyTest, AMessageBoxAnswersAsCancelOrOkAndOnlyOnce) {
    std::vector<std::string> answers;
    game::MessageBoxUI::Instance().OpenMassageConfim(
        "q", [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    Frame();
    game::HandleEscape(*world);
    game::HandleEscape(*world);  // the box is fading out: already answered
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    // Gives the first box time to finish fading, so the next one opens fresh and can be answered.
    Run(0.3f);
    // A tip offers nothing to cancel, so Escape counts as its OK.
    game::MessageBoxUI::Instance().OpenMassageTip("t", [&] { answers.push_back("ok"); });
    Frame();
    game::HandleEscape(*world);
    EXPECT_EQ(answers, (std::vector<std::string>{"no", "ok"}));
}

TEST_F(EscapeKeyTest, WithNothingToCloseItAsksToLeaveAndYesQuits) {
    game::HandleEscape(*world);
    Frame();
    eng::Node* box = Panel("MessageBoxUI");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(game::MessageBoxUI::Instance().massageType, game::EMassageType::Confim);
    EXPECT_FALSE(world->QuitRequested());
    // Both parts of the path are needed, because all three choices have a child named "Button".
    eng::Node* yes = box->Find("ButtonConfim/Button");
    eng::UIEventListener::Get(yes)->onClick(yes);
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(EscapeKeyTest, NothingHappensWhileTheLoadingScreenIsOnTop) {
    Panels().CreatePanel("LoadingUI");
    Frame();
    game::HandleEscape(*world);
    Frame();
    // The question about leaving must not appear over a loading screen, and the screen itself must
    // stay.
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
    EXPECT_NE(Panel("LoadingUI"), nullptr);
}

}  // namespace
