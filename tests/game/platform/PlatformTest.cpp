/*
 * Covers settings parsing, rewarded videos with their daily cap, the analytics log and local
 * notifications, writing into temporary folders and reading the shipped content files. In the
 * fixture tests a video is asked for through VantorixInterface, becomes ready in AdSDK after some
 * simulated time, counts down in AdVideoUI and pays out through PlatformHooks into a map of counts
 * by movie type. Settings, hooks, analytics, the panel and the data path are shared by the whole
 * process, so they are reset around the tests that change them. A test first sets what it wants to
 * differ, then lets time pass with Run and Frames, and only then looks at panels, rewards and
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UIEventListener.h"
#include "game/platform/AdSDK.h"
#include "game/platform/AdVideoUI.h"
#include "game/platform/AnalyticsSDK.h"
#include "game/platform/LocalPushManager.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/PlatformSettings.h"
#include "game/platform/VantorixInterface.h"
#include "game/platform/VideoCap.h"
#include "game/resources/FilePath.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/ui/UIFixture.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a search in a log
// that does not exist yet simply finds nothing. Binary mode keeps the bytes as they are on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without the environment variable the path is taken from the working directory. A wrong root
// therefore shows up as empty text in the test that uses it, not here.
std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("TC_TEST_SOURCE_DIR");
    return ReadText(std::string(root ? root : ".") + "/" + relative);
}

TEST(PlatformSettingsTest, ReadsKeysAndValuesAndNamesTheLineOfAnError) {
    std::string error;
    // The comment and the blank line are skipped, and the spaces around " app_id = abc " are
    // trimmed from both key and value.
    auto settings = game::PlatformSettings::Parse(
        "# comment\n app_id = abc \n\nvideo_seconds=4\nflag = true\nbad = x1\n", "p.ini", error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(settings.Get("app_id"), "abc");
    EXPECT_EQ(settings.GetInt("video_seconds", 0), 4);
    // "bad = x1" is a well-formed line, so parsing accepts it; only GetInt refuses the value and
    // falls back to 7, just as it does for a missing key.
    EXPECT_EQ(settings.GetInt("bad", 7), 7);
    EXPECT_EQ(settings.GetInt("missing", 7), 7);
    EXPECT_TRUE(settings.GetBool("flag", false));
    // Lines are counted from 1, so the line without an equals sign is reported as 2.
    game::PlatformSettings::Parse("a = 1\nno equals here\n", "p.ini", error);
    EXPECT_EQ(error, "p.ini:2: expected \"key = value\"");
}

TEST(PlatformSettingsTest, TheShippedFileHoldsEveryServiceValue) {
    std::string error;
    auto settings = game::PlatformSettings::Parse(SourceFile("content/platform/platform.ini"),
                                                  "platform.ini", error);
    ASSERT_TRUE(error.empty()) << error;
    // Only presence is checked, so the values can change without touching this test.
    for (const char* key : {"app_id", "app_key", "placement_id", "channel", "analytics_client_id",
                            "verification_client_id", "second_provider_game_id"})
        EXPECT_FALSE(settings.Get(key).empty()) << key;
}

TEST(PlatformSettingsTest, TheGameReadsTheFileOfItsAssetFolder) {
    testing_support::TempFolder assets;
    assets.Write("Config/platform.ini", "app_id = from-the-folder\n");
    eng::ResourceStore::Main().SetRoot(assets.Path());
    // The settings are kept once read, so they must be dropped after the root changes; otherwise
    // Current could still answer from an earlier folder.
    game::PlatformSettings::Reset();
    EXPECT_EQ(game::PlatformSettings::Current().Get("app_id"), "from-the-folder");

    testing_support::TempFolder empty;
    eng::ResourceStore::Main().SetRoot(empty.Path());
    game::PlatformSettings::Reset();
    // The capture has to exist before Current is called, because that call reads the folder and
    // logs the warning.
    eng::LogCapture capture;
    EXPECT_EQ(game::PlatformSettings::Current().Get("app_id"), "");
    EXPECT_TRUE(
        capture.Contains(eng::LogLevel::Warning,
                         "Config/platform.ini: no platform settings, services unconfigured"));
    game::PlatformSettings::Reset();
    eng::ResourceStore::Main().Reset();
}

// The advertising stand-in over a world with the video overlay, rewards counted by type.
class RewardVideoTest : public uitest::UIFixture {
  protected:
    // The resets come first so that the values set below land on fresh settings. Analytics starts
    // last, when the data path already points into the temporary folder. Loading takes 1 second
    // and a video 3, which the waits in the tests are measured against.
    RewardVideoTest() {
        game::PlatformSettings::Reset();
        game::PlatformHooks::Reset();
        game::AnalyticsSDK::Reset();
        game::AdVideoUI::ResetInstance();
        eng::Settings::ResetInstance();
        eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
        AddTemplate("AdVideoUI", SourceFile("content/ui/AdVideoUI_uipkg.node"));
        AddTemplate("PopWordUI", SourceFile("content/ui/PopWordUI_uipkg.node"));
        game::UILogicManager::Register(game::AdVideoUI::kName, []() -> game::UILogicBase& {
            return game::AdVideoUI::Instance();
        });
        auto& settings = game::PlatformSettings::Current();
        settings.Set("app_id", "secret-app-id");
        settings.Set("app_key", "secret-app-key");
        settings.Set("video_load_seconds", "1");
        settings.Set("video_seconds", "3");
        auto& hooks = game::PlatformHooks::Current();
        // The hooks capture this fixture, so they must not outlive it. The keys are the movie
        // types: 1 revive, 2 gold, 3 hero.
        hooks.onReviveReward = [this] { ++rewards[1]; };
        hooks.onGoldReward = [this] { ++rewards[2]; };
        hooks.onHeroReward = [this] { ++rewards[3]; };
        Start();
        game::AnalyticsSDK::Instance().Start();
    }
    // This body runs before the members are destroyed, so the hooks are gone before the map they
    // write to, and the data path is released while its folder still exists.
    ~RewardVideoTest() override {
        game::PlatformSettings::Reset();
        game::PlatformHooks::Reset();
        game::AnalyticsSDK::Reset();
        game::AdVideoUI::ResetInstance();
        eng::Settings::ResetInstance();
        eng::AppPaths::Reset();
    }
    game::VantorixInterface& Bridge() { return game::VantorixInterface::GetInstance(); }
    // Counts reward events in the analytics file by plain text search. The quotes belong to the
    // pattern, so a longer event name does not match, and each search starts one character past
    // the last hit so that the loop moves on.
    int Charges() {
        const std::string text = ReadText(game::AnalyticsSDK::FilePath());
        int count = 0;
        for (std::size_t at = text.find("\"event\":\"ad_reward\""); at != std::string::npos;
             at = text.find("\"event\":\"ad_reward\"", at + 1))
            ++count;
        return count;
    }
    testing_support::TempFolder dataDir;
    // An entry appears only with the first reward of its type. Comparing the whole map with {{2,
    // 1}} thus also proves that no other type was paid.
    std::map<int, int> rewards;
};

TEST_F(RewardVideoTest, AVideoWatchedToTheEndRewardsWhoAskedOnTheFrameThread) {
    Bridge().ShowMovie(2);
    Frames(3);
    EXPECT_EQ(Panel("AdVideoUI"), nullptr) << "not loaded yet: nothing shows";
    // 1.2 seconds is just over the loading time of 1 second.
    Run(1.2f);
    EXPECT_TRUE(game::AdSDK::Instance().IsReady());
    Bridge().ShowMovie(2);
    Frames(3);
    ASSERT_NE(Panel("AdVideoUI"), nullptr);
    EXPECT_EQ(LabelText(Panel("AdVideoUI")->Find("count")), "3");
    Run(1.0f);
    EXPECT_EQ(LabelText(Panel("AdVideoUI")->Find("count")), "2");
    EXPECT_TRUE(rewards.empty());
    // Together with the second above this makes 3.5 seconds, past the end of the 3-second video;
    // until then nothing has been paid.
    Run(2.5f);
    EXPECT_EQ(rewards, (std::map<int, int>{{2, 1}}));
    EXPECT_EQ(Panel("AdVideoUI"), nullptr);
    EXPECT_EQ(Charges(), 1);
    const std::string analytics = ReadText(game::AnalyticsSDK::FilePath());
    EXPECT_NE(analytics.find("\"product\":\"ad\",\"payment\":\"\"}"), std::string::npos);
    EXPECT_EQ(analytics.find("currency"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("amount"), std::string::npos) << analytics;
    // The fixture's id and key begin with the same text, so one search over the messages would
    // find either of them.
    for (const auto& line : log.Texts(eng::LogLevel::Message)) {
        EXPECT_EQ(line.find("secret-app"), std::string::npos) << line;
    }
    const auto messages = log.Texts(eng::LogLevel::Message);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowMovie"), 2);
    EXPECT_EQ(uitest::ErrorsReading(log, "ShowMovie"), 0);
}

TEST_F(RewardVideoTest, ClosingTheVideoEarlyGivesNothing) {
    // Touching the instance before time runs lets the video load, so the first ShowMovie below
    // already finds it ready.
    game::AdSDK::Instance();
    Run(4.6f);
    Bridge().ShowMovie(3);
    Frames(3);
    ASSERT_NE(Panel("AdVideoUI"), nullptr);
    auto* close = eng::UIEventListener::Get(Panel("AdVideoUI")->Find("close"));
    // The handler is called directly with the button as its argument, so no pointer input is
    // involved.
    close->onClick(Panel("AdVideoUI")->Find("close"));
    // 4 seconds is longer than the whole video: a countdown that survived the close would have
    // paid by now. It also leaves time for the next video to load.
    Run(4.0f);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Charges(), 0);
    // The next video loads and can be watched.
    Bridge().ShowMovie(1);
    Frames(3);
    ASSERT_NE(Panel("AdVideoUI"), nullptr);
    Run(3.5f);
    EXPECT_EQ(rewards, (std::map<int, int>{{1, 1}}));
}

TEST_F(RewardVideoTest, TheDailyCapStopsTheVideoUntilTheNextDay) {
    game::PlatformSettings::Current().Set("video_daily_cap", "2");
    game::AdSDK::Instance();
    Run(4.6f);
    for (int watched = 0; watched < 2; ++watched) {
        Bridge().ShowMovie(2);
        Frames(3);
        ASSERT_NE(Panel("AdVideoUI"), nullptr) << "video " << watched + 1;
        // The first wait plays the video to its end, the second loads the next one.
        Run(3.5f);
        Run(1.2f);
    }
    EXPECT_EQ(rewards, (std::map<int, int>{{2, 2}}));
    EXPECT_EQ(game::VideoCap::Watched(game::VideoCap::Today()), 2);
    Bridge().ShowMovie(2);
    Frames(3);
    EXPECT_EQ(Panel("AdVideoUI"), nullptr) << "the third video of the day is refused";
    // The cap is applied without using up the loaded video, so it stays ready.
    EXPECT_TRUE(game::AdSDK::Instance().IsReady()) << "the loaded video waits for tomorrow";
    EXPECT_EQ(rewards, (std::map<int, int>{{2, 2}}));
    // Another day counts from nothing, and the count survives a restart (it is a file).
    EXPECT_TRUE(game::VideoCap::Allowed(game::VideoCap::Today() + 1));
    EXPECT_FALSE(game::VideoCap::Allowed(game::VideoCap::Today()));
}

TEST(VideoCapTest, TheCountFileIsReadDefensively) {
    testing_support::TempFolder data;
    eng::AppPaths::SetPersistentDataPath(data.Path().string());
    game::PlatformSettings::Reset();
    EXPECT_EQ(game::VideoCap::DailyCap(), game::VideoCap::kDefaultCap);
    // In turn: an empty file, a count that is no number, a missing final newline, a foreign header
    // and a negative count.
    for (const char* bad : {"", "tencards-videos 1\n20261226 x\n", "tencards-videos 1\n20261226 3",
                            "other\n20261226 3\n", "tencards-videos 1\n20261226 -1\n"}) {
        game::VideoCap::Record record;
        std::string problem;
        EXPECT_FALSE(game::VideoCap::Decode(bad, record, problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
    game::VideoCap::Record record;
    std::string problem;
    ASSERT_TRUE(game::VideoCap::Decode(game::VideoCap::Encode({20261226, 4}), record, problem))
        << problem;
    EXPECT_EQ(record.day, 20261226);
    EXPECT_EQ(record.watched, 4);

    const std::string path = game::FilePath::GetDataFilePath(game::VideoCap::kFileName, false);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Watched reads it.
    std::ofstream(path) << "garbage";
    EXPECT_EQ(game::VideoCap::Watched(20261226), 0) << "a damaged count counts nothing";
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    // The damaged file was moved aside, so counting starts again from 0 and two calls give 2.
    EXPECT_TRUE(game::VideoCap::Count(20261226));
    EXPECT_TRUE(game::VideoCap::Count(20261226));
    EXPECT_EQ(game::VideoCap::Watched(20261226), 2);
    // A negative cap is treated like a missing one and gives the default.
    game::PlatformSettings::Current().Set("video_daily_cap", "-3");
    EXPECT_EQ(game::VideoCap::DailyCap(), game::VideoCap::kDefaultCap);
    game::PlatformSettings::Current().Set("video_daily_cap", "2");
    EXPECT_FALSE(game::VideoCap::Allowed(20261226));
    game::PlatformSettings::Reset();
    eng::AppPaths::Reset();
}

TEST_F(RewardVideoTest, ASettingKeepsTheVideoFromEverBeingReady) {
    game::PlatformSettings::Current().Set("video_never_ready", "true");
    game::AdSDK::Instance();
    // Six times the loading time, so a slow load cannot explain why no panel opens.
    Run(6.0f);
    Bridge().ShowMovie(2);
    Frames(3);
    EXPECT_EQ(Panel("AdVideoUI"), nullptr);
    bool told = false;
    for (const auto& line : log.Texts(eng::LogLevel::Message))
        told |= line == "Developer Auto isReady video....false";
    EXPECT_TRUE(told);
}

TEST_F(RewardVideoTest, SwitchedOffAnalyticsWritesNothingAndOnAgainResumes) {
    const std::string before = ReadText(game::AnalyticsSDK::FilePath());
    EXPECT_NE(before.find("\"event\":\"start\""), std::string::npos);
    game::AnalyticsSDK::SetEnabled(false);
    EXPECT_EQ(eng::Settings::Instance().GetString(game::AnalyticsSDK::kSettingsKey), "0");
    // No video is played here, so the type that decides which hook is paid is set by hand.
    Bridge().movieType = 2;
    Bridge().AdRewad();
    EXPECT_EQ(rewards, (std::map<int, int>{{2, 1}})) << "the reward itself still arrives";
    EXPECT_EQ(ReadText(game::AnalyticsSDK::FilePath()), before);
    game::AnalyticsSDK::SetEnabled(true);
    Bridge().AdRewad();
    // Only the reward after switching on again is counted; the one given while analytics was off
    // is not written later.
    EXPECT_EQ(Charges(), 1);
}

TEST_F(RewardVideoTest, HostEventsRewardOrTellThePlayerAndBadOnesAreDropped) {
    Bridge().movieType = 3;
    // The number before the # is the event, not the movie type: event 2 pays the current type, 3.
    // The next three calls pay nothing, so the count stays at 1.
    Bridge().GetSdkEvent("2#extra");
    Bridge().GetSdkEvent("x2#");
    Bridge().GetSdkEvent("");
    Bridge().GetSdkEvent("7");
    EXPECT_EQ(rewards, (std::map<int, int>{{3, 1}}));
    Bridge().GetSdkEvent("3#");
    Frames(3);
    EXPECT_NE(Tip("PopWordUI"), nullptr);
}

TEST_F(RewardVideoTest, ARewardWithoutItsHandlerIsReported) {
    // With the hook empty, the reward ends in one logged error instead of a call.
    game::PlatformHooks::Current().onReviveReward = nullptr;
    Bridge().movieType = 1;
    Bridge().AdRewad();
    EXPECT_EQ(uitest::ErrorsReading(log, "reward video: nothing handles the revive reward"), 1);
}

TEST_F(RewardVideoTest, NotificationsAreRecordedAndCancelled) {
    auto& push = game::LocalPushManager::GetInstance();
    push.SetLocalPush(9, 5, "Come back", "Gold waits", true, 2);
    // Hour 25 is refused with an error and leaves no line in the file, which holds only the
    // notification before it and the cancellation after it.
    push.SetLocalPush(25, 0);
    push.SetLocalPush(game::LocalPushManager::kCancelAll, 0);
    const std::string text = ReadText(game::LocalPushManager::FilePath());
    EXPECT_EQ(text,
              "at 09:05 weekday 2 repeating sound vibrate 200,100,100,200,200,100 light red "
              "500/500 \"Come back\" \"Gold waits\"\ncancel all\n");
    EXPECT_EQ(uitest::ErrorsReading(log, "local notification: no such time 25:0 weekday -1"), 1);
}

}  // namespace
