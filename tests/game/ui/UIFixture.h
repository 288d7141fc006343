#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Label.h"
#include "game/core/GameEventMgr.h"
#include "game/core/TimerManager.h"
#include "game/resources/AssetManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/GlobalScripts.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIRegistration.h"
#include "tests/engine/resources/TempFolder.h"

namespace uitest {

// How many error lines read exactly `text`.
inline int ErrorsReading(const eng::LogCapture& log, const std::string& text) {
    int count = 0;
    for (const auto& line : log.Texts(eng::LogLevel::Error))
        count += line == text;
    return count;
}

// The UI root every screen needs, as the main scene carries it.
inline const char* kUIScene = R"(node AppMain
node UIRoot_uipkg
  component UIRoot
  node Camera
    node UIParent
    node UITips
    node normalUIEffect
      component TweenAlpha
        duration 0.2
    node action
    node EffectObject
)";

// A fresh UI layer: resource layer over a temporary asset folder, timers, overlays, and a
// world holding the UI root. Frames run the world, the asset loader and the timers.
class UIFixture : public ::testing::Test {
  protected:
    UIFixture() {
        ResetAll();
        game::RegisterGameUIComponents();
        game::RegisterOverlayScreens();
        eng::ResourceStore::Main().SetRoot(assets.Path());
        game::TimerManager::Instance().Init();
        world = std::make_unique<eng::World>();
        world->SetSceneProvider([this](std::string_view) -> std::optional<eng::SceneSource> {
            return eng::SceneSource{scene, "Test.node", 0};
        });
    }
    ~UIFixture() override {
        world.reset();
        ResetAll();
    }

    static void ResetAll() {
        game::UILogicManager::Clear();
        game::LoadingUI::ResetInstance();
        game::WaitLoadingUI::ResetInstance();
        game::MessageBoxUI::ResetInstance();
        game::PopWordUI::ResetInstance();
        game::ChangeDayEffectUI::ResetInstance();
        game::DependResourceManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        game::TimerManager::ResetInstance();
        game::GameEventMgr::ResetInstance();
        game::GlobalScripts::Reset();
        eng::ResourceStore::Main().Reset();
        eng::Screen::Reset();
        eng::Time::Reset();
    }

    // Loads the scene; call after adding anything the scene should carry.
    void Start() { ASSERT_TRUE(world->LoadScene("Test")); }

    void AddTemplate(const std::string& name, const std::string& text) {
        assets.Write("BuildResData/ResUI/UIPKG/" + name + "_uipkg.node", text);
    }
    // A panel with one label "info" and a child "bg".
    void AddPlainTemplate(const std::string& name) {
        AddTemplate(name, "node " + name + R"(
  component Panel
  node bg
  node info
    component Label
      text "x"
)");
    }

    void Frame(float dt = 0.05f) {
        world->Step(dt);
        game::AssetManager::Instance().Tick();
        game::TimerManager::Instance().OnUpdate();
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Runs frames of `dt` for `seconds` of game time.
    void Run(float seconds, float dt = 0.05f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    game::PanelManager& Panels() { return game::PanelManager::Instance(); }
    eng::Node* Panel(const std::string& name) { return Panels().FindPanel(name); }
    eng::Node* Tip(const std::string& name) { return Panels().FindTipPanel(name); }
    int PanelCount() {
        eng::Node* parent = Panels().Parent();
        return parent ? parent->ChildCount() : -1;
    }
    static std::string LabelText(eng::Node* node) {
        auto* label = node ? node->GetComponent<eng::Label>() : nullptr;
        return label ? label->Text() : "<no label>";
    }

    eng::LogCapture log;
    testing_support::TempFolder assets;
    std::string scene = kUIScene;
    std::unique_ptr<eng::World> world;
};

// A screen that counts what happens to it.
class CountingUI : public game::UILogicInstance<CountingUI> {
  public:
    void OnCreate(game::UIBehaviourBase* uibase) override {
        UILogicBase::OnCreate(uibase);
        ++created;
    }
    void Destroy() override {
        UILogicBase::Destroy();
        ++destroyed;
    }
    int created = 0;
    int destroyed = 0;

  private:
    friend class game::UILogicInstance<CountingUI>;
    CountingUI() = default;
};

}  // namespace uitest
