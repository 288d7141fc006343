/*
 * Exercises the behaviour attached to an open panel: label styling, click bindings, textures, a
 * per-frame callback and delayed calls. The fixture opens a small panel in its constructor, so a
 * test starts with the logic already bound and reaches widgets by path through it. Names of loaded
 * textures collect in resourceList, and closing the panel gives back one load per entry. Several
 * tests therefore close the panel and check that the resource manager holds nothing more.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/UIEventListener.h"
#include "engine/ui/UITexture.h"
#include "game/ui/UIBehaviourBase.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using uitest::CountingUI;

// Reads as binary so that the PNG bytes arrive unchanged on platforms that translate line endings.
std::string WhitePng() {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/content/ui/white.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The template offers one node for each need: pic has a texture but no button, button has id 7,
// and deep has no texture and holds a label one level further down. Both texture files contain the
// same picture, so tests tell them apart by name.
class ScreenBehaviourTest : public uitest::UIFixture {
  protected:
    ScreenBehaviourTest() {
        CountingUI::ResetInstance();
        game::UILogicManager::Register(
            "TestUI", []() -> game::UILogicBase& { return CountingUI::Instance(); });
        AddTemplate("TestUI", R"(node TestUI
  component Panel
  node pic
    component UITexture
  node button
    component UITexture
    component Button
      id 7
  node deep
    node deeper
      component Label
        text "a"
)");
        for (const char* name : {"a_texpkg", "b_texpkg"})
            assets.Write(std::string("BuildResData/ResUI/Texture/") + name + ".png", WhitePng());
        Start();
        Panels().CreatePanel("TestUI");
        Frame();
    }
    ~ScreenBehaviourTest() override { CountingUI::ResetInstance(); }

    // Valid only while the panel lives: the reference is dereferenced without a check, so a test
    // must not call this after the panel has gone.
    game::UIBehaviourBase& Behaviour() { return *CountingUI::Instance().behaviour.Get(); }
    eng::Node* Widget(const char* path) { return CountingUI::Instance().FindWidget(path); }
};

// The label sits two levels below the panel, so styling has to walk the whole tree and not only
// the direct children.
TEST_F(ScreenBehaviourTest, NestedLabelsAreStyled) {
    auto* label = Widget("deep/deeper")->GetComponent<eng::Label>();
    EXPECT_TRUE(label->Bold());
    EXPECT_TRUE(label->Outline());
    EXPECT_FLOAT_EQ(label->OutlineDistance(), 2.0f);
}

TEST_F(ScreenBehaviourTest, ALaterClickBindingReplacesTheFirstAndAnEmptyOneChangesNothing) {
    std::vector<std::string> clicks;
    auto* button = Widget("button");
    Behaviour().AddClick(button, game::UIBehaviourBase::VoidDelegate::Closure(
                                     [&](eng::Node*) { clicks.push_back("first"); }));
    Behaviour().AddClick(button, game::UIBehaviourBase::VoidDelegate::Closure(
                                     [&](eng::Node*) { clicks.push_back("second"); }));
    // An empty delegate is ignored; it doesn't clear the binding, so "second" still answers the
    // click.
    Behaviour().AddClick(button, {});
    eng::UIEventListener::Get(button)->onClick(button);
    EXPECT_EQ(clicks, std::vector<std::string>{"second"});
    EXPECT_EQ(game::UIBehaviourBase::GetButtonID(button), 7);
    game::UIBehaviourBase::SetButtonID(button, 9);
    EXPECT_EQ(game::UIBehaviourBase::GetButtonID(button), 9);
    // A node without a button reports -1.
    EXPECT_EQ(game::UIBehaviourBase::GetButtonID(Widget("pic")), -1);
}

TEST_F(ScreenBehaviourTest, TexturesAddOneEntryPerChangeAndAreAllReleasedWithThePanel) {
    auto* pic = Widget("pic");
    Behaviour().SetWidgetTexture(pic, "a_texpkg");
    Frame();
    EXPECT_EQ(pic->GetComponent<eng::UITexture>()->TextureName(), "a_texpkg");
    Behaviour().SetWidgetTexture(pic, "a_texpkg");
    EXPECT_EQ(Behaviour().resourceList.size(), 1u) << "the same name changes nothing";
    Behaviour().SetWidgetTexture(pic, "b_texpkg");
    Frame();
    Behaviour().SetWidgetTexture(pic, "a_texpkg");
    Frame();
    // Returning to a_texpkg is a change as well, so the name appears twice and has to be released
    // twice.
    EXPECT_EQ(Behaviour().resourceList,
              (std::vector<std::string>{"a_texpkg", "b_texpkg", "a_texpkg"}));
    // This node has no texture widget, so the call ends in a warning and adds nothing to release.
    Behaviour().SetWidgetTexture(Widget("deep"), "a_texpkg");
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, "no texture widget"));

    CountingUI::Instance().CloseUI();
    Frame();
    EXPECT_EQ(CountingUI::Instance().destroyed, 1);
    EXPECT_FALSE(CountingUI::Instance().IsBound());
    auto& resources = game::ResourceManager::Instance();
    // A null result shows that the loads were balanced. If a_texpkg had been released once only,
    // it would still be found here.
    EXPECT_EQ(resources.GetResource(game::EAssetType::Texture, "a_texpkg"), nullptr);
    EXPECT_EQ(resources.GetResource(game::EAssetType::Texture, "b_texpkg"), nullptr);
    EXPECT_TRUE(game::DependResourceManager::Instance().LiveRequests().empty());
}

TEST_F(ScreenBehaviourTest, MainTexturesAddAnEntryPerRequestAndAreReleasedWithThePanel) {
    auto* pic = Widget("pic");
    Behaviour().SetRenderMainTexture(pic, "a_texpkg");
    Frame();
    EXPECT_EQ(pic->GetComponent<eng::UITexture>()->TextureName(), "a_texpkg");
    // Unlike SetWidgetTexture, the same name is loaded again: two loads, two releases.
    Behaviour().SetRenderMainTexture(pic, "a_texpkg");
    // Both requests are pending in the same frame, and the one made last decides the picture
    // shown.
    Behaviour().SetRenderMainTexture(pic, "b_texpkg");
    Frame();
    EXPECT_EQ(pic->GetComponent<eng::UITexture>()->TextureName(), "b_texpkg");
    EXPECT_EQ(Behaviour().resourceList,
              (std::vector<std::string>{"a_texpkg", "a_texpkg", "b_texpkg"}));
    Behaviour().SetRenderMainTexture(Widget("deep"), "a_texpkg");
    EXPECT_EQ(Behaviour().resourceList.size(), 3u) << "nothing to draw it: nothing loaded";
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, "SetRenderMainTexture"));

    CountingUI::Instance().CloseUI();
    Frame();
    auto& resources = game::ResourceManager::Instance();
    EXPECT_EQ(resources.GetResource(game::EAssetType::Texture, "a_texpkg"), nullptr);
    EXPECT_EQ(resources.GetResource(game::EAssetType::Texture, "b_texpkg"), nullptr);
    EXPECT_TRUE(game::DependResourceManager::Instance().LiveRequests().empty());
}

// The panel is closed while its texture is still loading. The load finishes with nothing left to
// draw it and must be released all the same, or a_texpkg would still be found.
TEST_F(ScreenBehaviourTest, AMainTextureArrivingAfterThePanelWentTouchesNothing) {
    Behaviour().SetRenderMainTexture(Widget("pic"), "a_texpkg");
    CountingUI::Instance().CloseUI();
    Frame();
    Frame();
    EXPECT_EQ(game::ResourceManager::Instance().GetResource(game::EAssetType::Texture, "a_texpkg"),
              nullptr);
}

TEST_F(ScreenBehaviourTest, ClosingStopsThePerFrameCallbackAtOnce) {
    int ticks = 0;
    Behaviour().TickAction = [&] { ++ticks; };
    Frames(2);
    EXPECT_EQ(ticks, 2);
    // With a fade, the panel (and its behaviour) outlives the close for a while.
    Panels().EffectList.push_back("TestUI");
    // The test holds its own reference, so it can look at the behaviour after the close without
    // going through the logic.
    eng::Ref<game::UIBehaviourBase> behaviour = CountingUI::Instance().behaviour;
    CountingUI::Instance().CloseUI();
    ASSERT_TRUE(behaviour.IsAlive());
    // The callback is cleared by the close itself, not by the later destroy; otherwise the fading
    // panel would go on ticking.
    EXPECT_FALSE(behaviour->TickAction);
    Frame();
    EXPECT_EQ(ticks, 2);
}

// Calls with the same delay are kept apart and run in the order they were made, and an empty one
// is skipped. The checks at 0.9 s and 1.1 s enclose the delay of 1 s.
TEST_F(ScreenBehaviourTest, DelayedCallsNeverReplaceEachOther) {
    std::vector<int> ran;
    Behaviour().BehaviourInvoke([&] { ran.push_back(1); }, 1.0f);
    Behaviour().BehaviourInvoke([&] { ran.push_back(2); }, 1.0f);
    Behaviour().BehaviourInvoke({}, 1.0f);
    Run(0.9f);
    EXPECT_TRUE(ran.empty());
    Run(0.2f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ScreenBehaviourTest, AScreenOpenedAgainBindsANewPanel) {
    // This reference only observes the node, so it reports the first panel's end while the logic
    // moves on to the second.
    eng::NodeRef first = CountingUI::Instance().node;
    game::PanelManager::Instance().ClosePanel("TestUI");
    Frame();
    Panels().CreatePanel("TestUI");
    Frame();
    EXPECT_EQ(CountingUI::Instance().created, 2);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(CountingUI::Instance().node.IsAlive());
}

}  // namespace
