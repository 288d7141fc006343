/*
 * Checks the start menu from first launch to quitting: making or loading the player, when a save
 * is written, the gold bar, and the boxes that report broken files. Tests that need something on
 * disk or in a table beforehand call StartMenus, prepare it, and then open the menu through the
 * application hook; the others use OpenStartMenu for both. The age verification tests feed a
 * result code through the platform settings and follow it to boxes, restarts and the stored state.
 * Closing a menu takes time, so tests run on before opening it again.
 */
#include "game/battle/BattleConfig.h"
#include "game/core/GameEventMgr.h"
#include "game/ui/ProblemTexts.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

using menutest::MenuFixture;

class StartMenuTest : public MenuFixture {};

TEST_F(StartMenuTest, FirstStartMakesANewPlayerAndWritesNothingUntilTheMenuIsCreatedAgain) {
    OpenStartMenu();
    ASSERT_NE(Panel("LoginUI"), nullptr);
    // Held for the whole check, which is fine here because nothing in this part resets the
    // singleton.
    game::GameData& data = game::GameData::Instance();
    EXPECT_EQ(data.BattleHeroID, 1);
    EXPECT_NE(data.GetStageData(301), nullptr);
    EXPECT_NE(data.GetSkillData(100), nullptr);
    EXPECT_EQ(data.GetGold(), 0);
    EXPECT_TRUE(Shown("LoginUI", "Grid"));
    EXPECT_FALSE(Shown("LoginUI", "info/gm"));
    EXPECT_EQ(Text("MainUI", "AT/Label"), "0");
    EXPECT_TRUE(Shown("MainUI", "AT/add"));

    // To the stage select and back: still nothing written.
    Click("LoginUI", "Grid/new");
    Run(0.3f);
    ASSERT_NE(Panel("StageUI"), nullptr);
    Click("StageUI", "AB/Button");
    Run(1.0f);
    EXPECT_EQ(Panel("StageUI"), nullptr);
    // Moving between menus alone must not write. The save comes when a start menu is made for the
    // second time, as after a run.
    EXPECT_FALSE(SaveExists());

    // A run ends: the menu is made again and saves.
    Panels().ClosePanel(game::EUILogicType::LoginUI);
    Run(1.0f);
    // If the old panel were still there, Open would not prove that a newly made menu saves.
    ASSERT_EQ(Panel("LoginUI"), nullptr);
    game::LoginUI::Instance().Open();
    Frames(3);
    EXPECT_TRUE(SaveExists());
}

TEST_F(StartMenuTest, AnExistingSaveIsLoadedAndNotWrittenByTheFirstMenu) {
    StartMenus();
    game::GameData& data = game::GameData::Instance();
    data.Init();
    data.AddGold(777);
    ASSERT_TRUE(data.Save());
    // Taken after the save and compared at the end, so a rewrite with the same contents would also
    // be noticed where the clock is fine enough.
    const auto written = std::filesystem::last_write_time(game::GameData::SavePath());
    // Drops the player from memory, so the 777 gold seen later must come from the file. The
    // reference above must not be used after this.
    game::GameData::ResetInstance();

    game::AppHooks::Current().openStartMenu();
    Frames(3);
    EXPECT_EQ(game::GameData::Instance().GetGold(), 777);
    EXPECT_EQ(Text("MainUI", "AT/Label"), "777");
    EXPECT_EQ(std::filesystem::last_write_time(game::GameData::SavePath()), written);
}

TEST_F(StartMenuTest, TheGoldBarFollowsEveryChangeWhileShownAndLetsGoWhenClosed) {
    OpenStartMenu();
    game::GameData::Instance().AddGold(1500);
    // No frame is run in between: the bar has to change inside the gold call itself.
    EXPECT_EQ(Text("MainUI", "AT/Label"), "1500");
    game::GameData::Instance().UseGold(200);
    EXPECT_EQ(Text("MainUI", "AT/Label"), "1300");
    Panels().ClosePanel(game::EUILogicType::MainUI);
    Run(0.5f);
    // A closed bar no longer listens for gold changes.
    game::EventBase* event =
        game::GameEventMgr::Instance().GetEvent(game::BattleConfig::GoldChange_event);
    // The event may be missing altogether or exist without listeners; both mean the closed bar is
    // no longer called.
    EXPECT_TRUE(event == nullptr || event->Count() == 0);
}

TEST_F(StartMenuTest, ADamagedSaveIsToldOnceInAMessageBox) {
    StartMenus();
    {
        // The directory is made first because a stream won't create it, and the file is closed
        // before the menu tries to load it.
        std::filesystem::create_directories(
            std::filesystem::path(game::GameData::SavePath()).parent_path());
        std::ofstream(game::GameData::SavePath(), std::ios::binary) << "not a save";
    }
    game::AppHooks::Current().openStartMenu();
    Frames(4);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    // Plain words in the player's language; the path and the details are for the log.
    EXPECT_EQ(Text("MessageBoxUI", "infoLabel"), game::SaveUnreadableText());
    EXPECT_EQ(Text("MessageBoxUI", "infoLabel").find(game::GameData::SavePath()),
              std::string::npos);
    // A save that can't be read leaves a new player with no gold.
    EXPECT_EQ(game::GameData::Instance().GetGold(), 0);
}

// One result code and what the menu must do with it. poppedAndRestarted means that a short message
// appears and the verification is started again. storedState is the number left in the settings: 1
// while it will be asked again, 100 once it is finished.
struct ShimingCase {
    int code;
    const char* boxText;  // null: no message box
    bool poppedAndRestarted;
    int storedState;
};

class ShimingResultTest : public MenuFixture, public ::testing::WithParamInterface<ShimingCase> {};

TEST_P(ShimingResultTest, TheMenuReactsToTheThreeCodesAndStopsAskingOnAnyOther) {
    const ShimingCase c = GetParam();
    // Set before the menu opens, as opening it starts the verification at once.
    game::PlatformSettings::Current().Set("age_verification_code", std::to_string(c.code));
    OpenStartMenu();
    EXPECT_EQ(game::AgeVerification::Instance().starts, 1);
    // Long enough for one answer to arrive but not a second, which the start counts below depend
    // on.
    Run(0.6f);
    bool logged = false;
    // Other messages may be in the log too, so one matching line anywhere is enough.
    for (const auto& line : log.Texts(eng::LogLevel::Message))
        logged |= line.starts_with("code: " + std::to_string(c.code) + " error Message: ");
    EXPECT_TRUE(logged);
    if (c.boxText) {
        ASSERT_NE(Panel("MessageBoxUI"), nullptr);
        EXPECT_EQ(Text("MessageBoxUI", "infoLabel"), c.boxText);
    } else {
        EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
    }
    // A restart adds one start to the first, making 2. After another 0.6 seconds the same answer
    // has come again and the count is 3.
    EXPECT_EQ(game::AgeVerification::Instance().starts, c.poppedAndRestarted ? 2 : 1);
    if (c.poppedAndRestarted) {
        EXPECT_EQ(Words(), std::vector<std::string>{"请先实名认证"});
        Run(0.6f);
        EXPECT_EQ(game::AgeVerification::Instance().starts, 3) << "asked again as often as told";
    }
    EXPECT_EQ(eng::Settings::Instance().GetInt(game::LoginUI::kShimingKey), c.storedState);
}

// 9002 asks again without a box. 1050 and 1030 show a box and are not asked again in this session,
// but stay at 1. Both 0 and the unknown 1234 end the matter with 100.
INSTANTIATE_TEST_SUITE_P(
    Codes, ShimingResultTest,
    ::testing::Values(ShimingCase{9002, nullptr, true, 1},
                      ShimingCase{1050, "时长限制,将退出游戏", false, 1},
                      ShimingCase{1030, "用户当前无法进行游戏,将退出游戏", false, 1},
                      ShimingCase{0, nullptr, false, 100}, ShimingCase{1234, nullptr, false, 100}));

TEST_F(StartMenuTest, AFailedTableIsToldOnceNotOnEveryMenu) {
    StartMenus();
    const std::vector<std::uint8_t> junk{0xff, 0x01, 0x02};
    // The table must really fail here, or the missing box at the end would prove nothing.
    ASSERT_FALSE(game::DataManager::Instance().ParseTable(game::ETXT_NAME::SceneConfig, junk));
    game::AppHooks::Current().openStartMenu();
    Frames(4);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    EXPECT_EQ(Text("MessageBoxUI", "infoLabel"),
              game::FileBrokenText("ResTxt/SceneConfig_txtpkg", false));
    Click("MessageBoxUI", "ButtonOK/Button");
    Run(0.5f);
    Panels().ClosePanel(game::EUILogicType::LoginUI);
    Run(0.5f);
    // The second menu meets the same failed table. The box was dismissed before, so one appearing
    // now would mean the player is told again.
    game::LoginUI::Instance().Open();
    Frames(4);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
}

TEST_F(StartMenuTest, AFinishedVerificationIsNotStartedAgain) {
    eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
    // 100 is the finished state, the value that the codes above leave when nothing more is to be
    // asked. It must be stored before the menu opens and decides whether to start.
    eng::Settings::Instance().SetInt(game::LoginUI::kShimingKey, 100);
    OpenStartMenu();
    // Longer than the 0.6 seconds an answer takes elsewhere, so a late start would be counted as
    // well.
    Run(1.0f);
    EXPECT_EQ(game::AgeVerification::Instance().starts, 0);
}

TEST_F(StartMenuTest, TheQuitBoxEndsTheApp) {
    // 1050 is one of the codes that bring up the quit box. Its one button asks the world to quit,
    // which the test reads as a request and not as an actual exit.
    game::PlatformSettings::Current().Set("age_verification_code", "1050");
    OpenStartMenu();
    Run(0.6f);
    Frames(3);
    Click("MessageBoxUI", "ButtonOK/Button");
    EXPECT_TRUE(world->QuitRequested());
}

}  // namespace
