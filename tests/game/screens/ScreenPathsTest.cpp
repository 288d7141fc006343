#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/battle/CardInfoUI.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/GMUI.h"
#include "game/platform/AdVideoUI.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/PlatformSettings.h"
#include "game/setup/GameSetup.h"
#include "game/tables/DataManager.h"
#include "game/ui/UILogicBase.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

fs::path SourceDir() {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    return root ? fs::path(root) : fs::current_path();
}

std::vector<std::uint8_t> ShippedTable(const std::string& name) {
    std::ifstream in(std::string(TC_TEST_ASSET_DIR "/ResTxt/") + name + "_txtpkg.bytes",
                     std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole game as it is set up at start-up, over the shipped panel templates and tables,
// with every path a screen looks up and misses written down as "screen: path".
class ScreenPathsTest : public menutest::MenuFixture {
  protected:
    ScreenPathsTest() {
        for (const auto& entry : fs::directory_iterator(SourceDir() / "content" / "ui")) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with("_uipkg.node"))
                continue;
            const std::string name =
                file.substr(0, file.size() - std::string_view("_uipkg.node").size());
            templates.insert(name);
            AddTemplate(name, menutest::SourceFile("content/ui/" + file));
        }
        UILogicBase::SetMissingWidgetHandler(
            [this](const std::string& screen, const std::string& path) {
                missing.insert(screen + ": " + path);
            });
    }
    ~ScreenPathsTest() override {
        UILogicBase::SetMissingWidgetHandler(nullptr);
        BattleHooks::showReviveVideo = nullptr;
        BattleUI::ResetInstance();
        BattleEndUI::ResetInstance();
        CardInfoUI::ResetInstance();
        GMUI::ResetInstance();
    }

    void StartGame() {
        BattleUI::ResetInstance();
        BattleEndUI::ResetInstance();
        CardInfoUI::ResetInstance();
        GMUI::ResetInstance();
        SetUpGame();
        for (auto [kind, name] : {std::pair{ETXT_NAME::HeroConfig, "HeroConfig"},
                                  std::pair{ETXT_NAME::SceneConfig, "SceneConfig"}})
            ASSERT_TRUE(DataManager::Instance().ParseTable(kind, ShippedTable(name))) << name;
        Language::ChangeConfigString();
        Start();
        GameData::Instance().Init();
        BattleLogic::Instance().CurrentStage = 301;
    }

    // Opens one screen the way the game does and drives it through the steps that look up
    // more widgets after the creation.
    void OpenAndDrive(const std::string& name) {
        const std::map<std::string, std::function<void()>> openers = {
            {"LoginUI", [] { LoginUI::Instance().Open(); }},
            {"PopWordUI", [] { PopWordUI::Instance().Open(); }},
            {"GMUI", [] { GMUI::Instance().Open(); }},
            {"ChangeDayEffectUI", [] { ChangeDayEffectUI::Instance().Open(1.0f); }},
            {"MessageBoxUI", [] { MessageBoxUI::Instance().OpenMassageTip("tip", nullptr); }},
            {"WaitLoadingUI", [] { WaitLoadingUI::Instance().Show(); }},
            {"BattleEndUI", [] { BattleEndUI::Instance().Open(7); }},
            {"AdVideoUI", [] { AdVideoUI::Instance().Play(3, nullptr); }},
            {"CardInfoUI",
             [this] {
                 Panels().CreatePanel(EUILogicType::BattleUI);
                 Run(2.0f);
                 const auto& cards = BattleLogic::Instance().cardList;
                 ASSERT_FALSE(cards.empty()) << "the battle dealt no cards";
                 CardInfoUI::Instance().Open(*cards.front());
             }},
        };
        auto opener = openers.find(name);
        if (opener != openers.end())
            opener->second();
        else
            Panels().CreatePanel(name);
        Run(0.5f);

        if (name == "TeachUI") {
            eng::Node card("HeroCard");
            TeachUI::Instance().StartTeach(&card);
            for (int step = 0; step <= TeachUI::kLastStep; ++step)
                Click("TeachUI", "Panel/ok");
        } else if (name == "GameSetUI") {
            Click("GameSetUI", "setting/3");
        } else if (name == "AccessUI") {
            for (const char* row : {"setting/1", "setting/2", "setting/3", "setting/4"})
                Click("AccessUI", row);
        } else if (name == "BattleUI") {
            // The first run of a new player brings the tutorial over the board.
            Run(2.0f);
        } else if (name == "HeroInfoUI" || name == "SkillInfoUI") {
            // Paging and a paid level-up redraw the page.
            GameData::Instance().AddGold(100000);
            if (name == "HeroInfoUI")
                Click(name, "info/right");
            Click(name, "info/up");
        } else if (name == "MessageBoxUI") {
            MessageBoxUI::Instance().OpenMassageConfim("confirm", nullptr);
        }
        Frames(2);
    }

    std::set<std::string> templates;
    std::set<std::string> missing;
};

TEST_F(ScreenPathsTest, EveryRegisteredScreenFindsEveryWidgetItBindsInItsTemplate) {
    StartGame();
    const std::vector<std::string> names = UILogicManager::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (!templates.count(name)) {
            ADD_FAILURE() << name << " is registered but content/ui has no " << name
                          << "_uipkg.node";
            continue;
        }
        OpenAndDrive(name);
        UILogicBase* logic = UILogicManager::GetUILogic(name);
        ASSERT_NE(logic, nullptr);
        EXPECT_TRUE(logic->IsBound() || Panel(name) || Tip(name))
            << name << " never opened, so none of its paths were checked";
        Panels().CloseAllPanel();
        Run(1.0f);
    }
    std::string report;
    for (const std::string& line : missing)
        report += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << "paths the screens look up that their templates lack:"
                                 << report;
}

// The record itself: a miss is told with the screen's name and the path from the panel root,
// for entries copied into the panel too; a hit or an optional lookup is not told.
TEST_F(ScreenPathsTest, AMissIsToldWithTheScreenAndTheFullPath) {
    AddTemplate("ProbeUI", R"(node ProbeUI
  node list
    node 7
      node Label
)");
    UILogicManager::Register("ProbeUI",
                             []() -> UILogicBase& { return uitest::CountingUI::Instance(); });
    Start();
    Panels().CreatePanel("ProbeUI");
    Frames(3);
    UILogicBase& probe = uitest::CountingUI::Instance();
    ASSERT_TRUE(probe.IsBound());
    eng::Node* entry = probe.FindWidget("list/7");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(probe.FindWidgetIn(entry, "Label"), nullptr);
    EXPECT_EQ(probe.FindWidget("list/8"), nullptr);
    EXPECT_EQ(probe.FindWidgetIn(entry, "Background"), nullptr);
    EXPECT_EQ(probe.FindOptionalWidget("list/9"), nullptr);
    EXPECT_EQ(missing, (std::set<std::string>{"ProbeUI: list/8", "ProbeUI: list/7/Background"}));
}

}  // namespace
