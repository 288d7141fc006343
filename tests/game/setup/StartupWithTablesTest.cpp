/*
 * Runs the game's start-up over the built assets, over copies with one file broken or removed, and
 * with an updated table in the data folder. Boot loads the first scene and steps the world until
 * the fade hook sets a flag or 60 frames have passed, so the flag tells whether start-up got past
 * the tables. The parameterised fixture adds a channel that records problem reports, and it needs
 * its assets prepared first, then the channel connected, then the boot. The game's singletons are
 * shared, so they are reset around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/AppHooks.h"
#include "game/app/Application.h"
#include "game/app/GameManager.h"
#include "game/app/MainGame.h"
#include "game/app/SceneManager.h"
#include "game/core/TimerManager.h"
#include "game/resources/AssetManager.h"
#include "game/resources/ResourceManager.h"
#include "game/setup/GameSetup.h"
#include "game/setup/ProblemReports.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/tables/ThriftSerialize.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ProblemTexts.h"
#include "tools/tablec/TableCompiler.h"

namespace {

namespace fs = std::filesystem;

// Boots the real start-up over an asset folder and steps frames until the fade that follows
// the tables, or a frame limit.
class StartupWithTables : public ::testing::Test {
  protected:
    StartupWithTables() {
        // Leftovers of earlier tests go first. Reset also puts the app hooks back, so the fade
        // hook below has to be set after it.
        Reset();
        dataDir = fs::temp_directory_path() / ("tc-startup-" + std::to_string(::getpid()));
        fs::create_directories(dataDir);
        eng::AppPaths::SetPersistentDataPath(dataDir.string());
        game::SetUpGame();
        // A flag takes the place of the real fade panel, so a test can tell that start-up moved on
        // without waiting for the fade to play.
        game::AppHooks::Current().openDayChangeFade = [this](float) { faded = true; };
    }
    ~StartupWithTables() override {
        // The world is destroyed before the singletons are reset, so its components are torn down
        // while the managers they may use still hold their state.
        world.reset();
        Reset();
        eng::AppPaths::Reset();
        fs::remove_all(dataDir);
        // The copy lies beside the data folder, not inside it, and needs its own removal. The path
        // stays empty in tests that made no copy.
        if (!copiedAssets.empty())
            fs::remove_all(copiedAssets);
    }

    static void Reset() {
        game::GameManager::ResetInstance();
        game::MainGame::ResetInstance();
        game::SceneManager::ResetInstance();
        game::TimerManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        game::DataManager::ResetInstance();
        game::Language::Reset();
        game::AppHooks::Reset();
        eng::ResourceStore::Main().Reset();
        eng::Time::Reset();
    }

    void Boot(const fs::path& assets) {
        game::UseAssetFolder(assets);
        world = std::make_unique<eng::World>();
        // The path is captured by value, because the world keeps this provider after Boot has
        // returned.
        world->SetSceneProvider([assets](std::string_view name) -> std::optional<eng::SceneSource> {
            eng::SceneSource source;
            auto text = game::ReadSceneText(assets, std::string(name), source.sourceName);
            // ReadSceneText also fills in sourceName. A scene that cannot be read becomes an empty
            // optional.
            if (!text)
                return std::nullopt;
            source.text = std::move(*text);
            return source;
        });
        // A failed ASSERT here returns from Boot only, not from the test that called it.
        ASSERT_TRUE(world->LoadScene(game::kFirstSceneName));
        // The limit is 60 frames of 0.04 s, or 2.4 s of game time. A start-up that never fades
        // uses all of it.
        for (int frame = 0; frame < 60 && !faded; ++frame)
            world->Step(0.04f);
    }

    // A copy of the built asset folder whose entity table is replaced by `bytes`.
    fs::path AssetsWithHeroTable(const std::string& bytes) {
        // The built folder is shared with other tests, so a copy is changed and the original stays
        // as it was.
        copiedAssets = dataDir.string() + "-assets";
        fs::copy(TC_TEST_ASSET_DIR, copiedAssets, fs::copy_options::recursive);
        std::ofstream(copiedAssets / "ResTxt" / "HeroConfig_txtpkg.bytes", std::ios::binary)
            << bytes;
        return copiedAssets;
    }

    // As a member it exists before the constructor's body runs, so messages logged during set-up
    // are captured too.
    eng::LogCapture log;
    fs::path dataDir;
    fs::path copiedAssets;
    std::unique_ptr<eng::World> world;
    bool faded = false;
};

TEST_F(StartupWithTables, ShippedTablesLoadAndTheStartUpMovesOn) {
    Boot(TC_TEST_ASSET_DIR);
    ASSERT_TRUE(faded);
    auto& data = game::DataManager::Instance();
    EXPECT_TRUE(data.LoadFailures().empty());
    ASSERT_NE(data.GetHeroConfig(1), nullptr);
    ASSERT_NE(data.GetSceneConfig(301), nullptr);
    // The entity names are localised once the tables are in.
    EXPECT_FALSE(data.GetHeroConfig(1)->name.empty());
    EXPECT_FALSE(game::Language::GetLanguage(1000).empty());
    // The fixture creates only the data folder itself, so the android folder in it must come from
    // the start-up.
    EXPECT_TRUE(fs::is_directory(dataDir / "android"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(StartupWithTables, ABrokenTableIsLoggedAndNamedAndStartUpWaits) {
    // The g ends the second hex escape. Contents starting with a letter from a to f would be taken
    // into the escape.
    Boot(AssetsWithHeroTable("\x19\x15garbage"));
    EXPECT_FALSE(faded);
    const auto& failures = game::DataManager::Instance().LoadFailures();
    // One bad table gives exactly one failure, so the others still load and are not blamed for it.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, "HeroConfig_txtpkg");
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
}

TEST_F(StartupWithTables, AnUpdatedTableInTheDataFolderIsUsed) {
    game::HeroConfigTable table;
    game::HeroConfig hero;
    hero.id = 1;
    hero.model = "updated";
    // The setter also marks the field as present, which Thrift needs in order to write an optional
    // field.
    hero.__set_name("Updated Hero");
    table.Data.push_back(hero);
    const auto bytes = game::ThriftSerialize::Serialize(table);
    // The updated table has to be in place before Boot, since it is looked for while the tables
    // load.
    fs::create_directories(dataDir / "android" / "ResTxt");
    std::ofstream(dataDir / "android" / "ResTxt" / "HeroConfig_txtpkg.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    Boot(TC_TEST_ASSET_DIR);
    ASSERT_TRUE(faded);
    // Row 1 exists in the shipped table as well, so the new name shows that the data folder's file
    // won over the asset folder's.
    const auto* row = game::DataManager::Instance().GetHeroConfig(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, "Updated Hero");
    // The other tables still come from the asset folder.
    EXPECT_NE(game::DataManager::Instance().GetSceneConfig(301), nullptr);
}

TEST_F(StartupWithTables, TheLoadingScreenShowsUntilTheTablesAreInAndTheFadeCoversTheSwitch) {
    // The real fade panel replaces the fixture's flag here. As faded then stays false, the test
    // loads the scene and steps the frames itself and does not use Boot.
    game::AppHooks::Current().openDayChangeFade = [](float seconds) {
        game::ChangeDayEffectUI::Instance().Open(seconds);
    };
    eng::ResourceStore::Main().SetRoot(TC_TEST_ASSET_DIR);
    world = std::make_unique<eng::World>();
    world->SetSceneProvider(game::SceneProviderFor(TC_TEST_ASSET_DIR));
    ASSERT_TRUE(world->LoadScene(game::kFirstSceneName));
    bool loadingShown = false, fadeShown = false, bothAtOnce = false;
    // 75 frames of 0.04 s make 3 s. The loop does not stop early, because the checks after it need
    // both the loading screen and the fade to have closed again.
    for (int frame = 0; frame < 75; ++frame) {
        world->Step(0.04f);
        // Until the panel parent exists there is no place for a panel to be, so these early frames
        // are skipped.
        if (!world->FindActive("UIRoot_uipkg/Camera/UIParent"))
            continue;
        auto& panels = game::PanelManager::Instance();
        const bool loading = panels.FindPanel("LoadingUI") != nullptr;
        const bool fade = panels.FindPanel("ChangeDayEffectUI") != nullptr;
        // Panels come and go between frames, so each sighting is kept once it has been made.
        loadingShown = loadingShown || loading;
        fadeShown = fadeShown || fade;
        bothAtOnce = bothAtOnce || (loading && fade);
    }
    EXPECT_TRUE(loadingShown);
    EXPECT_TRUE(fadeShown);
    EXPECT_TRUE(bothAtOnce) << "the fade covers the loading screen as it closes";
    auto& panels = game::PanelManager::Instance();
    EXPECT_EQ(panels.FindPanel("LoadingUI"), nullptr);
    EXPECT_EQ(panels.FindPanel("ChangeDayEffectUI"), nullptr);
    EXPECT_NE(panels.FindPanel("LoginUI"), nullptr);
    // The age check's progress lines are messages, not errors.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "age verification: starting"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "age verification: started"));
}

// A start-up that cannot finish: the loading screen gives way to a message naming the file,
// in the player's language, and OK closes the game with a failure status.
struct BrokenFileCase {
    // Used as the last part of the test's name, so it must hold only letters and digits, as
    // GoogleTest requires.
    const char* name;
    // Relative to the asset folder; removed, or replaced by `contents` when it is not null.
    const char* path;
    const char* contents;
    // How the message names it.
    const char* named;
};

class StartupWithABrokenFile : public StartupWithTables,
                               public ::testing::WithParamInterface<BrokenFileCase> {
  protected:
    // Must run before Connect, which hands the copied folder's path to the problem reports.
    fs::path BrokenAssets() {
        const BrokenFileCase& c = GetParam();
        copiedAssets = dataDir.string() + "-assets";
        fs::copy(TC_TEST_ASSET_DIR, copiedAssets, fs::copy_options::recursive);
        // Null contents mean a missing file and anything else a broken one, so one table of cases
        // covers both kinds.
        if (c.contents)
            std::ofstream(copiedAssets / c.path, std::ios::binary) << c.contents;
        else
            fs::remove(copiedAssets / c.path);
        return copiedAssets;
    }
    // Quit and failLater write to the same list, so the tests check the status and how often it is
    // given, not which of the two was used.
    void Connect(bool headless) {
        game::ProblemChannel channel;
        channel.headless = headless;
        channel.print = [this](const std::string& line) { printed.push_back(line); };
        channel.quit = [this](int code) { quitCodes.push_back(code); };
        channel.failLater = [this](int code) { quitCodes.push_back(code); };
        game::ConnectProblemReports(std::move(channel), copiedAssets);
    }
    // The channel's callbacks hold this fixture's address. They are disconnected before the lists
    // they write to are destroyed and before the base class tears down the world.
    ~StartupWithABrokenFile() override { game::DisconnectProblemReports(); }

    std::vector<std::string> printed;
    std::vector<int> quitCodes;
};

TEST_P(StartupWithABrokenFile, ReplacesTheLoadingScreenWithAMessageThatClosesTheGame) {
    const fs::path assets = BrokenAssets();
    Connect(false);
    Boot(assets);
    // Boot stops at its frame limit, so another 30 frames, 1.2 s, give the loading screen time to
    // close and the message time to open.
    for (int frame = 0; frame < 30; ++frame)
        world->Step(0.04f);
    auto& panels = game::PanelManager::Instance();
    EXPECT_EQ(panels.FindPanel("LoadingUI"), nullptr);
    eng::Node* box = panels.FindPanel("MessageBoxUI");
    ASSERT_NE(box, nullptr);
    const std::string text = box->Find("infoLabel")->GetComponent<eng::Label>()->Text();
    // In the start-up language once its texts are in; a failure before them reads in English.
    const bool early =
        GetParam().path == std::string("BuildResData/ResUI/UIPKG/LoadingUI_uipkg.node");
    // Only the case without a loading screen is compared with the literal English text. The other
    // cases expect the same wording that the game builds for a fatal file problem.
    EXPECT_EQ(text, early ? "A game file is missing or broken:\n" + std::string(GetParam().named) +
                                "\nThe game will close. Please reinstall it."
                          : game::FileBrokenText(GetParam().named, true));
    // The message on screen also goes to the terminal, exactly once.
    EXPECT_EQ(printed, std::vector<std::string>{game::TerminalLine(text)});
    EXPECT_TRUE(quitCodes.empty()) << "the player reads it first";

    eng::Node* ok = box->Find("ButtonOK/Button");
    // The click handler is called directly, so no pointer input or hit test is needed to press OK.
    eng::UIEventListener::Get(ok)->onClick(ok);
    EXPECT_EQ(quitCodes, std::vector<int>{1});
}

TEST_P(StartupWithABrokenFile, HeadlessPrintsTheMessageAndEndsAtOnce) {
    const fs::path assets = BrokenAssets();
    Connect(true);
    Boot(assets);
    // Stops as soon as a status is recorded. The exact comparison below then shows that it was
    // given once.
    for (int frame = 0; frame < 30 && quitCodes.empty(); ++frame)
        world->Step(0.04f);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_THAT(printed[0], ::testing::StartsWith("tencards: "));
    EXPECT_THAT(printed[0], ::testing::HasSubstr(GetParam().named));
    EXPECT_EQ(quitCodes, std::vector<int>{1});
    // With no player to press OK, a message box would keep a headless run waiting, so none may
    // open.
    EXPECT_EQ(game::PanelManager::Instance().FindPanel("MessageBoxUI"), nullptr);
}

// Scenes are named in the message with their extension, tables and panels without it, so the
// expected name is given apart from the path. The closing lambda turns each case's name into the
// test's suffix, as in BrokenTable.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupWithABrokenFile,
    ::testing::Values(
        BrokenFileCase{"BrokenTable", "ResTxt/HeroConfig_txtpkg.bytes", "\x19\x15garbage",
                       "ResTxt/HeroConfig_txtpkg"},
        BrokenFileCase{"MissingTable", "ResTxt/SceneConfig_txtpkg.bytes", nullptr,
                       "ResTxt/SceneConfig_txtpkg"},
        BrokenFileCase{"MissingScene", "Scenes/MainScene.node", nullptr, "Scenes/MainScene.node"},
        BrokenFileCase{"BrokenScene", "Scenes/MainScene.node", "node X\n  component Nothing\n",
                       "Scenes/MainScene.node"},
        BrokenFileCase{"MissingMenu", "BuildResData/ResUI/UIPKG/LoginUI_uipkg.node", nullptr,
                       "BuildResData/ResUI/UIPKG/LoginUI_uipkg"},
        BrokenFileCase{"MissingLoadingScreen", "BuildResData/ResUI/UIPKG/LoadingUI_uipkg.node",
                       nullptr, "BuildResData/ResUI/UIPKG/LoadingUI_uipkg"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
