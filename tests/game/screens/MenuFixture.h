#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Settings.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/Widget.h"
#include "game/app/AppHooks.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleLogic.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/platform/AdVideoUI.h"
#include "game/platform/AgeVerification.h"
#include "game/platform/AnalyticsSDK.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/PlatformSettings.h"
#include "game/player/GameData.h"
#include "game/resources/AudioTools.h"
#include "game/screens/AccessUI.h"
#include "game/screens/ChengjiuUI.h"
#include "game/screens/GameSetUI.h"
#include "game/screens/GoldMovieUI.h"
#include "game/screens/GushiUI.h"
#include "game/screens/HeroInfoUI.h"
#include "game/screens/LoginUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/MenuSetup.h"
#include "game/screens/RecordsUI.h"
#include "game/screens/SkillInfoUI.h"
#include "game/screens/StageUI.h"
#include "game/screens/TeachUI.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/ui/AccessSettings.h"
#include "tests/game/tables/TestTables.h"
#include "tests/game/ui/UIFixture.h"

namespace menutest {

inline std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An entity row with a name, a lock rule and a lock text.
inline game::HeroConfig Row(std::int32_t id, std::int32_t locktype = 0, std::int32_t lockvalue = 0,
                            std::int32_t lockvalue1 = 0, std::vector<std::int32_t> att = {10, 5},
                            std::vector<std::int32_t> levelAtt = {2}) {
    game::HeroConfig row = testing_tables::Entity(id, std::move(att), std::move(levelAtt));
    row.__set_name("n" + std::to_string(id));
    row.__set_desc("d" + std::to_string(id));
    row.__set_locktype(locktype);
    row.__set_lockvalue(lockvalue);
    row.__set_lockvalue1(lockvalue1);
    row.__set_lockdesc("lock" + std::to_string(id));
    row.__set_max_level(16);
    return row;
}

// The menus over the shipped panel templates and texts, a small entity table, a private data
// folder and a fresh player.
class MenuFixture : public uitest::UIFixture {
  protected:
    MenuFixture() {
        ResetMenus();
        eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
        for (const char* name : {"ChangeDayEffectUI", "MessageBoxUI", "PopWordUI", "LoadingUI",
                                 "WaitLoadingUI", "LoginUI", "MainUI", "StageUI", "GameSetUI",
                                 "HeroInfoUI", "SkillInfoUI", "ChengjiuUI", "GoldMovieUI",
                                 "TeachUI", "GushiUI", "AdVideoUI", "RecordsUI", "AccessUI"})
            AddTemplate(name, SourceFile(std::string("content/ui/") + name + "_uipkg.node"));
        AddPlainTemplate("BattleUI");
        game::UILogicManager::Register(
            "BattleUI", []() -> game::UILogicBase& { return uitest::CountingUI::Instance(); });
        InstallShippedTexts();
        rows = {Row(1),   Row(2, 1, 301, 100),   Row(10),
                Row(100), Row(101, 2, 3),        Row(102, 2, 9),
                Row(301), Row(302, 1, 301, 100), Row(303, 9)};
        game::PlatformSettings::Current().Set("age_verification_code", "0");
        game::PlatformSettings::Current().Set("video_load_seconds", "1");
        game::PlatformSettings::Current().Set("video_seconds", "3");
    }
    ~MenuFixture() override { ResetMenus(); }

    static void ResetMenus() {
        game::LoginUI::ResetInstance();
        game::MainUI::ResetInstance();
        game::StageUI::ResetInstance();
        game::GameSetUI::ResetInstance();
        game::HeroInfoUI::ResetInstance();
        game::SkillInfoUI::ResetInstance();
        game::ChengjiuUI::ResetInstance();
        game::GoldMovieUI::ResetInstance();
        game::TeachUI::ResetInstance();
        game::GushiUI::ResetInstance();
        game::RecordsUI::ResetInstance();
        game::AccessUI::ResetInstance();
        game::AccessSettings::SetSessionTextSize(std::nullopt);
        eng::UIText::SetTextScale(1.0f);
        game::AdVideoUI::ResetInstance();
        uitest::CountingUI::ResetInstance();
        game::GameData::ResetInstance();
        game::BattleLogic::ResetInstance();
        game::DataManager::ResetInstance();
        game::Language::Reset();
        game::AppHooks::Reset();
        game::PlatformHooks::Reset();
        game::PlatformSettings::Reset();
        game::AgeVerification::Reset();
        game::AnalyticsSDK::Reset();
        game::ConsoleCommands::Clear();
        game::ConsoleEnvironment::Current() = {};
        game::BattleHooks::openTeach = nullptr;
        game::BattleHooks::startTeach = nullptr;
        eng::Settings::ResetInstance();
        eng::AppPaths::Reset();
    }

    static void InstallShippedTexts() {
        std::ifstream in(TC_TEST_ASSET_DIR "/ResTxt/LanguageConfig_txtpkg.bytes", std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_TRUE(
            game::DataManager::Instance().ParseTable(game::ETXT_NAME::LanguageConfig, bytes));
    }

    // Installs `rows`, registers the menus and loads the scene.
    void StartMenus() {
        testing_tables::InstallEntities(rows);
        game::RegisterMenus();
        Start();
    }
    // The start menu opened as the application frame does, and its panels loaded.
    void OpenStartMenu() {
        StartMenus();
        game::AppHooks::Current().openStartMenu();
        Frames(3);
    }

    void Click(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        auto* listener = node->GetComponent<eng::UIEventListener>();
        ASSERT_TRUE(listener && listener->onClick) << node->Path() << " takes no clicks";
        listener->onClick(node);
    }
    void Click(const std::string& panel, const std::string& path) {
        eng::Node* root = Panel(panel);
        ASSERT_NE(root, nullptr) << panel << " is not open";
        Click(root->Find(path));
    }
    std::string Text(const std::string& panel, const std::string& path) {
        eng::Node* root = Panel(panel);
        return LabelText(root ? root->Find(path) : nullptr);
    }
    bool Shown(const std::string& panel, const std::string& path) {
        eng::Node* root = Panel(panel);
        eng::Node* node = root ? root->Find(path) : nullptr;
        return node && node->ActiveInHierarchy();
    }
    static eng::Color ColorOf(eng::Node* node) {
        auto* widget = node ? node->GetComponent<eng::Widget>() : nullptr;
        return widget ? widget->GetColor() : eng::Color{};
    }
    // The words floating now, oldest first.
    std::vector<std::string> Words() {
        std::vector<std::string> words;
        if (eng::Node* tips = Tip("PopWordUI")) {
            for (int i = 0; i < tips->ChildCount(); ++i) {
                eng::Node* child = tips->Child(i);
                if (child->ActiveSelf() && child->Name() != "topTip" && !child->IsDestroyed())
                    words.push_back(LabelText(child));
            }
        }
        return words;
    }
    static std::string T(std::int32_t id) { return game::Language::GetLanguage(id); }
    static bool SaveExists() { return std::filesystem::exists(game::GameData::SavePath()); }

    testing_support::TempFolder dataDir;
    std::vector<game::HeroConfig> rows;
};

}  // namespace menutest
