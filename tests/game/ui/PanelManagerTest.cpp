/*
 * Checks how panels are opened, hidden, faded and destroyed, and how each is tied to its logic
 * object. CreatePanel records a request in openListPanel, the template arrives with a later frame,
 * and on arrival the panel is copied under its parent, bound to the logic and its request removed.
 * Closing before arrival removes the request, which is how a late panel knows to stay hidden. The
 * remaining tests cover tip panels, scaling on 4:3 screens, screen size in UI units and the lookup
 * of logic by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Tweens.h"
#include "game/ui/UIBehaviourBase.h"
#include "game/ui/UIScaleSizeForPad.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using uitest::CountingUI;

// Registers one counting logic under five panel names, so created and destroyed add up over
// whichever of those panels a test uses. The counter is a singleton and is reset before and after
// each test, so that no counts or bindings carry over.
class PanelManagerTest : public uitest::UIFixture {
  protected:
    PanelManagerTest() {
        CountingUI::ResetInstance();
        for (const char* name :
             {"TestUI", "MessageBoxUI", "WaitLoadingUI", "LoadingUI", "OtherUI"}) {
            game::UILogicManager::Register(
                name, []() -> game::UILogicBase& { return CountingUI::Instance(); });
            AddPlainTemplate(name);
        }
    }
    ~PanelManagerTest() override { CountingUI::ResetInstance(); }

    CountingUI& Logic() { return CountingUI::Instance(); }
};

TEST_F(PanelManagerTest, OpeningCopiesTheTemplateUnderTheParentAndBindsTheLogic) {
    Start();
    Panels().CreatePanel("TestUI");
    EXPECT_EQ(Panel("TestUI"), nullptr) << "the template arrives with the loader's tick";
    Frame();
    eng::Node* panel = Panel("TestUI");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->Layer(), 5);
    EXPECT_EQ(Logic().created, 1);
    EXPECT_EQ(Logic().node.Get(), panel);
    EXPECT_EQ(Logic().UIName, "TestUI");
    // The request is removed once its panel has been created and shown.
    EXPECT_TRUE(Panels().openListPanel.empty());
    // The behaviour styles every label of the panel.
    auto* label = panel->Find("info")->GetComponent<eng::Label>();
    EXPECT_TRUE(label->Bold());
    EXPECT_TRUE(label->Outline());
}

TEST_F(PanelManagerTest, OpeningAnOpenPanelOnlyActivatesItAndRunsTheCallback) {
    Start();
    Panels().CreatePanel("TestUI");
    Frame();
    // Hiding the node directly, past the manager, lets the next open prove that it activates the
    // panel. Activation and callback both happen inside CreatePanel, before any frame.
    Panel("TestUI")->SetActive(false);
    int calls = 0;
    Panels().CreatePanel("TestUI", [&](eng::Node*) { ++calls; });
    EXPECT_TRUE(Panel("TestUI")->ActiveSelf());
    EXPECT_EQ(calls, 1);
    // Two more frames give a wrongly started second load the time to arrive and be counted.
    Frames(2);
    EXPECT_EQ(Logic().created, 1);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_TRUE(Panels().openListPanel.empty());
}

// The exception must not leave CreatePanel: it is caught there and becomes a single error in the
// log.
TEST_F(PanelManagerTest, ACallbackThatThrowsOnAnOpenPanelIsLogged) {
    Start();
    Panels().CreatePanel("TestUI");
    Frame();
    Panels().CreatePanel("TestUI", [](eng::Node*) { throw std::runtime_error("boom"); });
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

// Closing drops the request but does not stop the load. The panel is still created and bound on
// arrival, only hidden, so the next open just activates it and the live request count stays at
// one.
TEST_F(PanelManagerTest, ClosingBeforeTheLoadLeavesOneHiddenBoundPanel) {
    Start();
    Panels().CreatePanel("TestUI");
    Panels().ClosePanel("TestUI");
    Frame();
    eng::Node* panel = Panel("TestUI");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Logic().created, 1);
    Panels().CreatePanel("TestUI");
    EXPECT_TRUE(Panel("TestUI")->ActiveSelf());
    EXPECT_EQ(game::DependResourceManager::Instance().LiveRequests().size(), 1u);
}

// Each open adds a request entry and starts a load. The first completion creates the panel and
// removes one entry; the second finds the panel there, so one entry remains.
TEST_F(PanelManagerTest, TwoOpensBeforeTheLoadCreateOnePanel) {
    Start();
    Panels().CreatePanel("TestUI");
    Panels().CreatePanel("TestUI");
    Frames(2);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_EQ(Logic().created, 1);
    // The second completion found the panel and removed no entry.
    EXPECT_EQ(Panels().openListPanel, std::vector<std::string>{"TestUI"});
}

TEST_F(PanelManagerTest, AFadingPanelStaysUntilTheFadeTimeAndHidesItsBackgroundAtOnce) {
    Start();
    Panels().CreatePanel("MessageBoxUI");
    Frame();
    eng::Node* panel = Panel("MessageBoxUI");
    ASSERT_NE(panel, nullptr);
    auto* fade = panel->GetComponent<eng::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration, 0.2f);
    // Lets the 0.2 s opening fade finish, so the closing fade starts from a fully visible panel.
    Run(0.3f);
    Panels().ClosePanel("MessageBoxUI");
    EXPECT_FALSE(panel->Find("bg")->ActiveSelf());
    EXPECT_FLOAT_EQ(fade->from, 1.0f);
    EXPECT_FLOAT_EQ(fade->to, 0.0f);
    Run(0.1f);
    // Together with the step before, 0.25 s have passed since the close, which is more than the
    // 0.2 s fade, so the destroy is due.
    Run(0.15f);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
    EXPECT_EQ(Logic().destroyed, 1);
}

// The close schedules a destroy 0.2 s ahead and the reopen comes after 0.1 s. The reopen must
// cancel that destroy, show the background again and turn the tween round towards 1.
TEST_F(PanelManagerTest, APanelReopenedDuringItsCloseFadeStaysAndFadesBackIn) {
    Start();
    Panels().CreatePanel("MessageBoxUI");
    Frame();
    eng::Node* panel = Panel("MessageBoxUI");
    ASSERT_NE(panel, nullptr);
    Run(0.3f);
    Panels().ClosePanel("MessageBoxUI");
    Run(0.1f);
    Panels().CreatePanel("MessageBoxUI");
    EXPECT_EQ(Panel("MessageBoxUI"), panel);
    EXPECT_TRUE(panel->Find("bg")->ActiveSelf());
    auto* fade = panel->GetComponent<eng::TweenAlpha>();
    EXPECT_FLOAT_EQ(fade->to, 1.0f);
    // Runs well past the time at which the cancelled destroy would have happened.
    Run(0.5f);
    EXPECT_EQ(Panel("MessageBoxUI"), panel);
    EXPECT_EQ(Logic().destroyed, 0);
    // A later close still closes it.
    Panels().ClosePanel("MessageBoxUI");
    Run(0.3f);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
}

// Unlike other panels without a fade, this one survives its close as an inactive node, ready to be
// shown again.
TEST_F(PanelManagerTest, ClosingTheBusyIndicatorOnlyHidesIt) {
    Start();
    Panels().CreatePanel("WaitLoadingUI");
    Frame();
    Panels().ClosePanel("WaitLoadingUI");
    Frame();
    ASSERT_NE(Panel("WaitLoadingUI"), nullptr);
    EXPECT_FALSE(Panel("WaitLoadingUI")->ActiveSelf());
    EXPECT_FALSE(Panels().GetPanelState("WaitLoadingUI"));
}

TEST_F(PanelManagerTest, CloseAllButLoadingKeepsTheLoadingScreenAndItsRequest) {
    Start();
    Panels().CreatePanel("LoadingUI");
    Panels().CreatePanel("OtherUI");
    Frame();
    // TestUI is requested but gets no frame before the close, so it stands for a panel still
    // loading. The LoadingUI entry is added by hand because its real one went when the panel was
    // created.
    Panels().CreatePanel("TestUI");
    Panels().openListPanel.push_back("LoadingUI");
    Panels().CloseAllPanelNotLoading();
    Frame();
    // The two panels are LoadingUI, which was spared, and TestUI, which arrived hidden. OtherUI is
    // destroyed.
    EXPECT_EQ(PanelCount(), 2) << "TestUI arrived after the close";
    EXPECT_NE(Panel("LoadingUI"), nullptr);
    EXPECT_EQ(Panel("OtherUI"), nullptr);
    EXPECT_EQ(Panels().openListPanel, std::vector<std::string>{"LoadingUI"});
    EXPECT_FALSE(Panel("TestUI")->ActiveSelf()) << "its request was dropped by the close";
}

TEST_F(PanelManagerTest, ForceCloseAndHideDropOneRequestEach) {
    Start();
    Panels().CreatePanel("TestUI");
    Frame();
    // Two entries are planted so that each call can be seen to remove just one: HidePanel takes
    // the first and ForceCLosePanel the second, while ShowPanel adds none. The forced close also
    // destroys the panel without waiting for a frame.
    Panels().openListPanel = {"TestUI", "TestUI"};
    Panels().HidePanel("TestUI");
    EXPECT_FALSE(Panels().GetPanelState("TestUI"));
    Panels().ShowPanel("TestUI");
    EXPECT_TRUE(Panels().GetPanelState("TestUI"));
    Panels().ForceCLosePanel("TestUI");
    EXPECT_EQ(Panel("TestUI"), nullptr);
    EXPECT_TRUE(Panels().openListPanel.empty());
}

TEST_F(PanelManagerTest, TheFirstUseOfTheParentClearsWhatTheSceneAuthoredUnderIt) {
    scene = std::string(uitest::kUIScene) + "";
    // The length 18 is that of the searched line: four spaces, "node UIParent" with 13 characters
    // and the line break. The new nodes are indented two further, which makes them children of
    // UIParent. If the line were not in the scene, replace would throw.
    scene.replace(scene.find("    node UIParent\n"), 18,
                  "    node UIParent\n      node Stale\n      node Old\n");
    // The scene text is read at Start, so it has to be edited before this call.
    Start();
    EXPECT_EQ(PanelCount(), 0);
}

// One template does not exist and the other names an unknown component. Both must end the same
// way: no panel, no leftover request and one report for each attempt, for tip panels too.
TEST_F(PanelManagerTest, AMissingOrBrokenTemplateIsReportedAndLeavesNoRequest) {
    AddTemplate("BrokenUI", "node BrokenUI\n  component NoSuchWidget\n");
    Start();
    std::vector<std::string> reported;
    game::PanelManager::SetMissingTemplateListener(
        [&](const std::string& name) { reported.push_back(name); });
    log.Clear();
    Panels().CreatePanel("NoSuchUI");
    Panels().CreatePanel("BrokenUI");
    Panels().CreateTipPanel("NoSuchUI");
    Frames(2);
    // The listener refers to the local vector, so it must be removed before the test returns.
    game::PanelManager::SetMissingTemplateListener(nullptr);
    EXPECT_EQ(PanelCount(), 0);
    EXPECT_TRUE(Panels().openListPanel.empty());
    EXPECT_EQ(reported,
              (std::vector<std::string>{"NoSuchUI_uipkg", "BrokenUI_uipkg", "NoSuchUI_uipkg"}));
    EXPECT_TRUE(
        log.ContainsSubstring(eng::LogLevel::Error,
                              "the screen template BuildResData/ResUI/UIPKG/NoSuchUI_uipkg is "
                              "missing or broken; NoSuchUI cannot be shown"));
}

// A second close must not schedule a destroy of its own. If it did, the reopen could cancel one
// while the other still removed the panel.
TEST_F(PanelManagerTest, ClosingTwiceDuringTheFadeLeavesOnePendingDestroy) {
    Start();
    Panels().CreatePanel("MessageBoxUI");
    Frame();
    eng::Node* panel = Panel("MessageBoxUI");
    ASSERT_NE(panel, nullptr);
    Run(0.3f);
    Panels().ClosePanel("MessageBoxUI");
    EXPECT_TRUE(Panels().IsClosing("MessageBoxUI"));
    Run(0.1f);
    Panels().ClosePanel("MessageBoxUI");
    // Reopened right after: it must outlast both closes' fade times.
    Panels().CreatePanel("MessageBoxUI");
    EXPECT_FALSE(Panels().IsClosing("MessageBoxUI"));
    Run(1.0f);
    EXPECT_EQ(Panel("MessageBoxUI"), panel);
    EXPECT_EQ(Logic().destroyed, 0);
}

TEST_F(PanelManagerTest, APanelWithoutLogicIsCreatedAndTheMissingLogicLogged) {
    AddPlainTemplate("LonelyUI");
    Start();
    Panels().CreatePanel("LonelyUI");
    Frame();
    ASSERT_NE(Panel("LonelyUI"), nullptr);
    EXPECT_EQ(uitest::ErrorsReading(log, "UILogicManager GetUILogic notfindLonelyUI"), 1);
    // Closing looks the logic up again, so the same error is logged a second time.
    Panels().ClosePanel("LonelyUI");
    Frame();
    EXPECT_EQ(uitest::ErrorsReading(log, "UILogicManager GetUILogic notfindLonelyUI"), 2);
}

// Tips live under a parent of their own and leave no entries in openListPanel, and ClosePanel
// doesn't search there. Both callbacks run although the two requests yield a single panel.
TEST_F(PanelManagerTest, TipPanelsGoUnderTheTipParentAndCloseDoesNotReachThem) {
    Start();
    int calls = 0;
    Panels().CreateTipPanel("TestUI", [&](eng::Node*) { ++calls; });
    Panels().CreateTipPanel("TestUI", [&](eng::Node*) { ++calls; });
    Frame();
    ASSERT_NE(Tip("TestUI"), nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Logic().created, 1);
    EXPECT_TRUE(Panels().openListPanel.empty());
    Panels().ClosePanel("TestUI");
    Frame();
    EXPECT_NE(Tip("TestUI"), nullptr);
}

// A screen size in pixels and the scale expected for a panel that asks for 0.9.
struct PadCase {
    int width;
    int height;
    float expectedScale;
};

class PadScaleTest : public PanelManagerTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadScaleTest, APadScaledPanelTakesItsScaleOnlyOnA4By3Screen) {
    AddTemplate("TestUI", R"(node TestUI
  component UIScaleSizeForPad
    PadScaleSize 0.9
)");
    // The size is set before the panel is created, because the scale is chosen from the screen
    // when the panel appears.
    eng::Screen::SetSize(GetParam().width, GetParam().height);
    Start();
    Panels().CreatePanel("TestUI");
    Frame();
    ASSERT_NE(Panel("TestUI"), nullptr);
    EXPECT_FLOAT_EQ(Panel("TestUI")->LocalScale().x, GetParam().expectedScale);
    EXPECT_FLOAT_EQ(Panel("TestUI")->LocalScale().z, GetParam().expectedScale);
}

// 4:3 is 1.3333. 1000x755 gives 1.3245 and still counts, while 1000x770 gives 1.2987 and doesn't.
// A portrait screen keeps scale 1.
INSTANTIATE_TEST_SUITE_P(Ratios, PadScaleTest,
                         ::testing::Values(PadCase{1000, 750, 0.9f}, PadCase{1000, 755, 0.9f},
                                           PadCase{1000, 770, 1.0f}, PadCase{720, 1280, 1.0f}));

TEST_F(PanelManagerTest, ScreenMetricsAreInUIUnitsAndFollowAResize) {
    Start();
    struct Case {
        int width, height;
        float unitsWide, unitsHigh;
    };
    // The layout is based on 720x1280 and scaled by the smaller of width / 720 and height / 1280.
    // For 1000x750 that is 750 / 1280 = 0.5859, so the height is 1280 units and the width 1000 /
    // 0.5859 = 1706.67.
    for (const Case& c : {Case{720, 1280, 720, 1280}, Case{1080, 1920, 720, 1280},
                          Case{1000, 750, 1706.6667f, 1280}, Case{720, 1600, 720, 1600}}) {
        eng::Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(game::GlobalScripts::ScreenWidth(), c.unitsWide, 0.01f) << c.width;
        EXPECT_NEAR(game::GlobalScripts::ScreenHeight(), c.unitsHigh, 0.01f) << c.width;
        EXPECT_NEAR(game::GlobalScripts::GetScreenScale(),
                    static_cast<float>(c.height) / static_cast<float>(c.width), 1e-4f);
    }
    // A width set by hand takes the place of the computed one.
    game::GlobalScripts::SetScreenWidth(500.0f);
    EXPECT_FLOAT_EQ(game::GlobalScripts::ScreenWidth(), 500.0f);
}

TEST(UILogicManagerTest, NamesAndLookups) {
    struct Case {
        game::EUILogicType type;
        const char* name;
    };
    // A value without a name falls back to its number in decimal, negative ones included.
    for (const Case& c : {Case{game::EUILogicType::BattleUI, "BattleUI"},
                          Case{game::EUILogicType::LoadingUI, "LoadingUI"},
                          Case{game::EUILogicType::GoldMovieUI, "GoldMovieUI"},
                          Case{game::EUILogicType::RecordsUI, "RecordsUI"},
                          Case{game::EUILogicType::SeedUI, "SeedUI"},
                          Case{static_cast<game::EUILogicType>(25), "25"},
                          Case{static_cast<game::EUILogicType>(-3), "-3"}}) {
        EXPECT_EQ(game::UILogicManager::GetUIName(c.type), c.name);
    }
    // With the registrations gone, "MainUI" is sure to be unknown. An empty name has its own
    // message, so the two failures can be told apart in the log.
    game::UILogicManager::Clear();
    eng::LogCapture log;
    EXPECT_EQ(game::UILogicManager::GetUILogic(""), nullptr);
    EXPECT_EQ(game::UILogicManager::GetUILogic("MainUI"), nullptr);
    EXPECT_EQ(uitest::ErrorsReading(log, "UILogicManager GetUILogic name =null"), 1);
    EXPECT_EQ(uitest::ErrorsReading(log, "UILogicManager GetUILogic notfindMainUI"), 1);
}

}  // namespace
