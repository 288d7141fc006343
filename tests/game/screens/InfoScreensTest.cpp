/*
 * Opens the achievements, gold reward, story and tutorial panels in a running menu and checks what
 * they show and what they change in the player's data. Panels are reached by node paths, and a few
 * frames are run after each click or change so that the interface can catch up. Closing takes
 * longer, so half a second is run before a panel is expected to be gone. The tutorial tests use
 * their own fixture, which can put a different layout in place before the menus start.
 */
#include "tests/game/screens/MenuFixture.h"

#include "game/battle/BHero.h"

namespace {

using menutest::MenuFixture;

class InfoScreensTest : public MenuFixture {};

TEST_F(InfoScreensTest, ANewPlayersAchievementsReadTheirProgress) {
    OpenStartMenu();
    Click("LoginUI", "Grid/chengjiu");
    Frames(3);
    ASSERT_NE(Panel("ChengjiuUI"), nullptr);
    const std::vector<std::string> expected{"0/5000", "1/5", "0/30",    "1/10",  "0/100",
                                            "0/5000", "1/6", "0/30000", "0/9000"};
    eng::Node* grid = Panel("ChengjiuUI")->Find("bg/Grid");
    // Asserted, because the loop below indexes both the grid and the nine expected texts by the
    // same number.
    ASSERT_EQ(grid->ChildCount(), 9);
    for (int i = 0; i < 9; ++i) {
        eng::Node* entry = grid->Child(i);
        EXPECT_EQ(LabelText(entry->Find("num")), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_FALSE(entry->Find("mask")->ActiveSelf());
        EXPECT_EQ(LabelText(entry->Find("desc")), game::Language::GetChegnjiuTip(i));
    }
}

TEST_F(InfoScreensTest, AReachedAchievementShowsTheMarkInsteadOfANumber) {
    OpenStartMenu();
    // 11000 is past the 5000 that the first entry asks for, so its number gives way to the mask
    // and its description turns green. The value is set before Open, so the panel is filled with
    // it.
    game::GameData::Instance().Chengjiu[0] = 11000;
    game::ChengjiuUI::Instance().Open();
    Frames(3);
    eng::Node* entry = Panel("ChengjiuUI")->Find("bg/Grid")->Child(0);
    EXPECT_FALSE(entry->Find("num")->ActiveSelf());
    EXPECT_TRUE(entry->Find("mask")->ActiveSelf());
    EXPECT_FLOAT_EQ(ColorOf(entry->Find("desc")).r, 0.0f);
    EXPECT_FLOAT_EQ(ColorOf(entry->Find("desc")).g, 1.0f);
}

// The reward callback can arrive when the offer is no longer on screen, and it must pay all the
// same: 999 + 1000 = 1999. The label in the main panel, the save and the message on screen have to
// follow without the offer panel.
TEST_F(InfoScreensTest, TheGoldRewardPaysSavesAndClosesEvenAfterTheOfferWasClosed) {
    OpenStartMenu();
    game::GameData::Instance().AddGold(999);
    Click("MainUI", "AT/add/Label");
    Frames(3);
    ASSERT_NE(Panel("GoldMovieUI"), nullptr);
    Click("GoldMovieUI", "info/Button");
    Run(0.5f);
    EXPECT_EQ(Panel("GoldMovieUI"), nullptr);
    EXPECT_EQ(game::GameData::Instance().GetGold(), 999) << "closing changes nothing";
    game::PlatformHooks::Current().onGoldReward();
    EXPECT_EQ(game::GameData::Instance().GetGold(), 1999);
    EXPECT_EQ(Text("MainUI", "AT/Label"), "1999");
    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(Words(), std::vector<std::string>{T(game::Language::jinbi) + "+ 1000"});
}

TEST_F(InfoScreensTest, TheStoryBookShowsTheStoryAndClosesOnATap) {
    OpenStartMenu();
    Click("LoginUI", "info/book");
    Frames(3);
    ASSERT_NE(Panel("GushiUI"), nullptr);
    // 1999 is the number of the story's text here, and has nothing to do with the gold above.
    EXPECT_EQ(Text("GushiUI", "info/ScrollView/desc"), T(1999));
    // Without this check, a missing text would match an empty label and the test would pass.
    EXPECT_FALSE(T(1999).empty());
    Click("GushiUI", "bg");
    Run(0.5f);
    EXPECT_EQ(Panel("GushiUI"), nullptr);
}

// A story longer than its view shows a mark at the bottom until it is scrolled to its end.
TEST_F(InfoScreensTest, ALongStoryShowsThatItScrolls) {
    OpenStartMenu();
    Click("LoginUI", "info/book");
    Frames(3);
    EXPECT_FALSE(Shown("GushiUI", "info/more")) << "the whole story fits";
    eng::Node* desc = Panel("GushiUI")->Find("info/ScrollView/desc");
    std::string longer;
    for (int i = 0; i < 40; ++i)
        longer += "line " + std::to_string(i) + "\n";
    // Forty lines are more than the view holds, while the shipped story fits, so the mark has to
    // react to the text set here.
    desc->GetComponent<eng::Label>()->SetText(longer);
    Frames(2);
    EXPECT_TRUE(Shown("GushiUI", "info/more"));
    // The height is measured after the frames above, once the new text has been laid out.
    const float height = desc->GetComponent<eng::Label>()->PrintedSize().y;
    eng::Vec3 end = desc->LocalPosition();
    // Moving the label up by its own height brings its end into view: a printed height of 1000
    // puts y at 580.
    end.y = -420.0f + height;
    desc->SetLocalPosition(end);
    Frames(2);
    EXPECT_FALSE(Shown("GushiUI", "info/more")) << "scrolled to the end";
}

class TutorialTest : public MenuFixture {
  protected:
    void OpenTutorial(const std::string& templ) {
        // The layout is registered before the menus start and the panel is opened, so that the
        // panel is built from it.
        AddTemplate("TeachUI", templ);
        StartMenus();
        game::GameData::Instance().Init();
        game::TeachUI::Instance().Open();
        Frames(3);
        ASSERT_NE(Panel("TeachUI"), nullptr);
    }
};

// Steps 0 to 6 each have a title, a text and a height for the info box. TeachID is checked before
// every click and must still be 0, so it may change to 1 with the seventh click and no earlier.
TEST_F(TutorialTest, SevenStepsThenTheFlagIsSetAndTheOverlayCloses) {
    OpenTutorial(menutest::SourceFile("content/ui/TeachUI_uipkg.node"));
    EXPECT_FALSE(Shown("TeachUI", "info"));
    eng::Node card("HeroCard");
    game::TeachUI::Instance().StartTeach(&card);
    ASSERT_NE(Panel("TeachUI")->Find("HeroCard"), nullptr);
    // The card given to StartTeach must be found inside the panel, at the height the battle uses
    // for the hero.
    EXPECT_FLOAT_EQ(Panel("TeachUI")->Find("HeroCard")->LocalPosition().y, game::BHero::heroY);
    const float infoY[] = {20, 20, 152, 152, 152, 152, 50};
    for (int step = 0; step <= 6; ++step) {
        EXPECT_EQ(Text("TeachUI", "info/title"), T(game::Language::teachTitle[step])) << step;
        EXPECT_EQ(Text("TeachUI", "info/Label"), T(game::Language::teachinfo[step])) << step;
        EXPECT_FLOAT_EQ(Panel("TeachUI")->Find("info")->LocalPosition().y, infoY[step]) << step;
        EXPECT_EQ(game::GameData::Instance().TeachID, 0);
        Click("TeachUI", "Panel/ok");
    }
    EXPECT_EQ(game::GameData::Instance().TeachID, 1);
    Run(0.5f);
    EXPECT_EQ(Panel("TeachUI"), nullptr);
}

// This layout has pictures for steps 3 and 5 alone. The other steps must pass without one, and a
// picture must disappear again when its step is over.
TEST_F(TutorialTest, IllustrationsShowOneAtATimeAndAMissingOneIsSkipped) {
    OpenTutorial(R"(node TeachUI
  component Panel
  node info
    node title
      component Label
    node Label
      component Label
  node Panel
    component Panel
    node ok
      component Collider
  node 3
  node 5
)");
    // The tutorial also starts without a hero card to show.
    game::TeachUI::Instance().StartTeach(nullptr);
    for (int step = 0; step <= 5; ++step) {
        EXPECT_EQ(Shown("TeachUI", "3"), step == 3) << step;
        EXPECT_EQ(Shown("TeachUI", "5"), step == 5) << step;
        Click("TeachUI", "Panel/ok");
    }
}

// StartTeach is called before any frame has run, when the panel is not there yet. The request and
// its card must be kept until the panel has loaded, and then begin at step 0.
TEST_F(TutorialTest, StepsAskedForBeforeThePanelLoadedStartOnceItIs) {
    StartMenus();
    game::GameData::Instance().Init();
    game::TeachUI::Instance().Open();
    eng::Node card("HeroCard");
    game::TeachUI::Instance().StartTeach(&card);
    Frames(3);
    ASSERT_NE(Panel("TeachUI"), nullptr);
    EXPECT_TRUE(Shown("TeachUI", "info"));
    EXPECT_EQ(Text("TeachUI", "info/title"), T(game::Language::teachTitle[0]));
    EXPECT_NE(Panel("TeachUI")->Find("HeroCard"), nullptr);
}

// Closing the battle panel must close the tutorial lying over it. After one of seven clicks
// TeachID stays 0, so the tutorial does not count as finished.
TEST_F(TutorialTest, ARunThatEndsUnderTheTutorialTakesItAlongUnfinished) {
    StartMenus();
    game::GameData::Instance().Init();
    Panels().CreatePanel(game::EUILogicType::BattleUI);
    Frames(3);
    game::TeachUI::Instance().Open();
    Frames(3);
    game::TeachUI::Instance().StartTeach(nullptr);
    Click("TeachUI", "Panel/ok");
    Panels().ClosePanel(game::EUILogicType::BattleUI);
    Run(0.5f);
    EXPECT_EQ(Panel("TeachUI"), nullptr);
    EXPECT_EQ(game::GameData::Instance().TeachID, 0);
}

}  // namespace
