/*
 * Drives typed battle seeds and the daily run through the real panels, checking the number a
 * battle's random source was started from. Digits go through SeedEntry first, then through the pad
 * over the stage select, by click or by key, and the battle screen shows which seed won. The daily
 * tests go from the start menu's question box to a battle and then to the stored try. The day, the
 * pad singleton and the typed-key state are static, so the fixture sets them up and puts them back
 * around each test.
 */
#include "game/battle/BattleFuncion.h"
#include "game/player/DailyRun.h"
#include "game/player/RunJournal.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SeedEntry.h"
#include "game/screens/SeedUI.h"
#include "game/tables/TextIds.h"
#include "game/ui/TypedKeys.h"
#include "game/ui/ProblemTexts.h"
#include "tests/engine/core/SmallDisk.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

using game::BattleFuncion;
using game::DailyRun;
using game::SeedEntry;
using menutest::MenuFixture;

// Digits are fed one character at a time, so a refused character leaves the earlier ones standing
// and later ones may still be added.
TEST(SeedEntryTest, DigitsMakeAWholeNumberThatNeverPassesTheLargestSeed) {
    // A leading zero gives way to the next digit, so 007 ends as 7. For 4294967296 the first nine
    // digits give 429496729; a final 6 would make one more than 4294967295, so it is dropped. With
    // eleven nines, the tenth is already too large and the entry stays at nine digits. An empty
    // entry has no value, which differs from a typed 0.
    const struct {
        const char* typed;
        const char* digits;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"", "", std::nullopt},
        {"0", "0", 0u},
        {"007", "7", 7u},
        {"12345", "12345", 12345u},
        {"4294967295", "4294967295", 4294967295u},
        // One more would pass the largest seed, and an eleventh digit any seed: both refused.
        {"4294967296", "429496729", 429496729u},
        {"99999999999", "999999999", 999999999u},
        {"12a3", "123", 123u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SeedEntry entry;
        for (const char* d = c.typed; *d; ++d)
            entry.Type(*d);
        EXPECT_EQ(entry.Digits(), c.digits);
        EXPECT_EQ(entry.Value(), c.value);
    }
    // Erase drops the last digit, so 305 becomes 30. After Clear there is no value, and erasing an
    // empty entry leaves it empty.
    SeedEntry entry(std::optional<std::uint32_t>(305u));
    entry.Erase();
    EXPECT_EQ(entry.Value(), 30u);
    entry.Clear();
    EXPECT_EQ(entry.Value(), std::nullopt);
    entry.Erase();
    EXPECT_EQ(entry.Digits(), "");
}

class SeedScreensTest : public MenuFixture {
  protected:
    // The day is pinned so that the daily seed and record don't depend on the clock. The result of
    // TakeDamageNotice is dropped on purpose: the call is made for its effect before the test
    // starts.
    SeedScreensTest() {
        AddTemplate("SeedUI", menutest::SourceFile("content/ui/SeedUI_uipkg.node"));
        game::SeedUI::ResetInstance();
        DailyRun::SetToday(20261226);
        DailyRun::TakeDamageNotice();
    }
    // These are statics that outlive the fixture, so a pad, a key listener or a pinned day left
    // here would reach the next test.
    ~SeedScreensTest() override {
        game::SeedUI::ResetInstance();
        game::TypedKeys::Clear();
        DailyRun::SetToday(0);
    }
    // A failed ASSERT returns from this helper only, not from the test that called it, so the
    // caller goes on with its next line.
    void OpenStages() {
        OpenStartMenu();
        Click("LoginUI", "Grid/new");
        Run(0.5f);
        ASSERT_NE(Panel("StageUI"), nullptr);
    }
    void OpenPad() {
        Click("StageUI", "seed");
        Frames(3);
        ASSERT_NE(Panel("SeedUI"), nullptr);
    }
    // The seed the battle's random source was started from when the battle screen opened.
    std::uint32_t StartedSeed() {
        // Gives the battle screen time to open. The check is an EXPECT because ASSERT macros need
        // a function returning void, and this one returns the seed.
        Run(0.5f);
        EXPECT_NE(Panel("BattleUI"), nullptr) << "no battle opened";
        return BattleFuncion::LastSeed();
    }
};

TEST_F(SeedScreensTest, ATypedSeedStartsTheNextRunAndOnlyThatOne) {
    OpenStages();
    EXPECT_EQ(Text("StageUI", "seed/Label"), T(game::TextIds::seedType));
    OpenPad();
    EXPECT_EQ(Text("SeedUI", "value/Label"), T(game::TextIds::seedNone));
    // Taps and keys type alike; Backspace erases instead of going back.
    Click("SeedUI", "keys/4");
    // The entry grows to 42 by taps, then to 427 by the keypad press. The release of that key is
    // accepted but types nothing. The 9 makes 4279 and Backspace brings back 427.
    Click("SeedUI", "keys/2");
    EXPECT_TRUE(game::TypedKeys::Offer("Keypad 7", true));
    EXPECT_TRUE(game::TypedKeys::Offer("Keypad 7", false));
    EXPECT_TRUE(game::TypedKeys::Offer("9", true));
    EXPECT_TRUE(game::TypedKeys::Offer("Backspace", true));
    EXPECT_FALSE(game::TypedKeys::Offer("Up", true)) << "the focus still moves";
    EXPECT_EQ(Text("SeedUI", "value/Label"), "427");
    Click("SeedUI", "ok");
    Run(0.5f);
    EXPECT_EQ(Panel("SeedUI"), nullptr);
    // The same call returned true for digits while the pad was open, so false here shows that the
    // pad let go of the keys when it closed.
    EXPECT_FALSE(game::TypedKeys::Offer("5", true)) << "a closed pad takes no keys";
    EXPECT_EQ(Text("StageUI", "seed/Label"), T(game::TextIds::recordSeed) + " 427");

    // Something draws from the battle's source before the run: the run still starts at its seed.
    BattleFuncion::GetRandom(0, 100);
    Click("StageUI", "info/ScrollView/Grid/301");
    EXPECT_EQ(StartedSeed(), 427u);
    // Starting the run uses the choice up, so a later run would not silently repeat seed 427.
    EXPECT_FALSE(game::StageUI::Instance().ChosenSeed()) << "the typed seed is for one run";
}

TEST_F(SeedScreensTest, WithoutATypedSeedTheRunRestartsFromTheSeedTheMenuDrew) {
    OpenStages();
    // Read before the pad is opened, as the value that the battle must start from at the end.
    const std::uint32_t menuSeed = BattleFuncion::LastSeed();
    // The pad cancelled, and a seed cleared, leave the menu's seed in place.
    OpenPad();
    // Two ways to end without a seed: a 9 typed and the pad left by its back button, then a 9
    // typed, cleared and confirmed with nothing in the entry. Both must give no choice rather than
    // 9 or 0.
    Click("SeedUI", "keys/9");
    Click("SeedUI", "AB/Button");
    Run(0.5f);
    EXPECT_FALSE(game::StageUI::Instance().ChosenSeed());
    OpenPad();
    Click("SeedUI", "keys/9");
    Click("SeedUI", "keys/clear");
    Click("SeedUI", "ok");
    Run(0.5f);
    EXPECT_FALSE(game::StageUI::Instance().ChosenSeed());
    Click("StageUI", "info/ScrollView/Grid/301");
    EXPECT_EQ(StartedSeed(), menuSeed);
}

TEST_F(SeedScreensTest, TheDailyRunAsksFirstThenScoresOnlyTheDaysFirstTry) {
    OpenStartMenu();
    EXPECT_EQ(Text("LoginUI", "Grid/daily/best"), T(game::TextIds::dailyNotPlayed));
    Click("LoginUI", "Grid/daily");
    Frames(3);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    // Declined: nothing is used.
    Click("MessageBoxUI", "ButtonCancle/Button");
    Run(0.5f);
    EXPECT_FALSE(DailyRun::TodaysTry());

    Click("LoginUI", "Grid/daily");
    Frames(3);
    EXPECT_NE(Text("MessageBoxUI", "infoLabel").find("83886772"), std::string::npos);
    Click("MessageBoxUI", "ButtonConfim/Button");
    EXPECT_EQ(StartedSeed(), DailyRun::SeedOf(20261226));
    EXPECT_EQ(game::BattleLogic::Instance().CurrentStage, 301);
    // Read while the battle has only just opened. The day's record already exists with the
    // unfinished mark, so leaving the run early still costs the scored try.
    const auto used = DailyRun::TodaysTry();
    ASSERT_TRUE(used) << "the try is used as soon as it starts";
    EXPECT_EQ(used->score, DailyRun::kUnfinished);

    // The run (a stand-in battle here) ends with 35; the menu is made again.
    game::RunJournal& journal = game::RunJournal::Current();
    // Begin must come before Finish, since it opens the run that Finish closes. The score of 35
    // then replaces the unfinished mark, as the menu label shows below.
    journal.Begin(301, false);
    ASSERT_TRUE(journal.Finish(35, false));
    Panels().CloseAllPanel();
    Run(1.0f);
    game::LoginUI::Instance().Open();
    Frames(3);
    EXPECT_EQ(Text("LoginUI", "Grid/daily/best"),
              game::widgets::FillIn(T(game::TextIds::dailyTodayBest), {"35"}));

    // A second try today says it is not scored, and plays the same seed.
    Click("LoginUI", "Grid/daily");
    Frames(3);
    EXPECT_EQ(Text("MessageBoxUI", "infoLabel"),
              game::widgets::FillIn(T(game::TextIds::dailyAskAgain), {"35"}));
    Click("MessageBoxUI", "ButtonConfim/Button");
    EXPECT_EQ(StartedSeed(), DailyRun::SeedOf(20261226));
    journal.Begin(301, false);
    // The second run is tied to the pinned day as practice. Its 900 beats 35, yet the day's record
    // stays at 35, because the first try alone is scored.
    EXPECT_EQ(journal.PracticeDay(), 20261226);
    ASSERT_TRUE(journal.Finish(900, false));
    EXPECT_EQ(DailyRun::TodaysTry()->score, 35);
}

TEST_F(SeedScreensTest, AScoredTryThatCannotBeMarkedAsUsedIsToldAndDoesNotStart) {
    eng::test::SmallDisk disk;
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small disk needs root";
    // The data path is moved to the small disk before the menu opens, and the disk is made
    // read-only afterwards. The menu can thus open normally, and the write that marks the try is
    // the one that meets the failure.
    eng::AppPaths::SetPersistentDataPath(disk.Path());
    OpenStartMenu();
    ASSERT_TRUE(disk.MakeReadOnly());
    Click("LoginUI", "Grid/daily");
    Frames(3);
    Click("MessageBoxUI", "ButtonConfim/Button");
    Run(1.0f);
    EXPECT_EQ(Panel("BattleUI"), nullptr);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    // The question box used the same panel, so finding the save-failed text shows that this is the
    // error and not the question still open.
    EXPECT_NE(Text("MessageBoxUI", "infoLabel")
                  .find(game::ProblemText(game::ProblemTextIds::saveFailed)),
              std::string::npos);
    // With no mark on disk the try does not count as used, so the player loses nothing by the
    // failed start.
    EXPECT_FALSE(DailyRun::TodaysTry());
}

TEST_F(SeedScreensTest, ADamagedDailyRecordIsToldOnTheStartMenu) {
    // An output stream creates no directories, so the parent has to exist first. The unnamed
    // stream closes at the end of its statement, which puts the bytes on disk before the menu
    // reads them.
    std::filesystem::create_directories(std::filesystem::path(DailyRun::Path()).parent_path());
    std::ofstream(DailyRun::Path()) << "garbage";
    OpenStartMenu();
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    EXPECT_NE(Text("MessageBoxUI", "infoLabel").find(T(game::TextIds::dailyDamaged)),
              std::string::npos);
    // An unreadable record counts as no try today, so the menu offers the daily run as unplayed.
    EXPECT_EQ(Text("LoginUI", "Grid/daily/best"), T(game::TextIds::dailyNotPlayed));
}

}  // namespace
