/*
 * Checks the settings panel opened from the start menu: its toggles, its tip line and its language
 * list. A click is followed from the label and its colour to the stored setting, and for a
 * language on to the menus being made again. The last tests skip the panel and call the
 * localisation hook, to see which language wins at start-up. Language and sound state are static,
 * so values are set before the panel opens.
 */
#include "tests/game/screens/MenuFixture.h"

namespace {

using menutest::MenuFixture;

class SettingsTest : public MenuFixture {
  protected:
    void OpenSettings() {
        OpenStartMenu();
        Click("LoginUI", "info/setting");
        Frames(3);
        ASSERT_NE(Panel("GameSetUI"), nullptr);
    }
};

// Pairs the key a toggle is stored under with the name of its row below "setting/". The two are
// separate, so the Analytics key belongs to row 4.
struct ToggleCase {
    const char* key;
    const char* row;
};

class SettingToggleTest : public SettingsTest, public ::testing::WithParamInterface<ToggleCase> {};

// The first click must write "0" although nothing was stored before, which shows that a missing
// value is read as on. The second click writes "1" rather than removing the key.
TEST_P(SettingToggleTest, NoStoredValueMeansOnAndEachClickFlipsAndStoresIt) {
    const ToggleCase c = GetParam();
    OpenSettings();
    const std::string labels = std::string("setting/") + c.row + "/Labels";
    // The node is kept across both clicks, so a toggle has to change the label in place and not
    // rebuild the row.
    eng::Node* label = Panel("GameSetUI")->Find(labels);
    EXPECT_EQ(Text("GameSetUI", labels), T(game::Language::kaiqi));
    // The colour of the on state is remembered instead of written out. The test asks that off
    // differs from it and that on comes back to it exactly.
    const eng::Color on = ColorOf(label);
    Click("GameSetUI", std::string("setting/") + c.row);
    EXPECT_EQ(eng::Settings::Instance().GetString(c.key), "0");
    EXPECT_EQ(Text("GameSetUI", labels), T(game::Language::guangbi));
    EXPECT_NE(ColorOf(label), on) << "Off must not look like On";
    Click("GameSetUI", std::string("setting/") + c.row);
    EXPECT_EQ(eng::Settings::Instance().GetString(c.key), "1");
    EXPECT_EQ(Text("GameSetUI", labels), T(game::Language::kaiqi));
    EXPECT_EQ(ColorOf(label), on);
    // Kept for the next start.
    eng::Settings::ResetInstance();
    // The instance was dropped just before, so this value has to be read back from storage and not
    // from memory.
    EXPECT_EQ(eng::Settings::Instance().GetString(c.key), "1");
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingToggleTest,
                         ::testing::Values(ToggleCase{"Music", "1"}, ToggleCase{"Sound", "2"},
                                           ToggleCase{"Analytics", "4"}));

class SettingsTipTest : public SettingsTest, public ::testing::WithParamInterface<int> {};

// The tip line is the tip row around the tip text, in the player's language.
TEST_P(SettingsTipTest, TheTipLineIsTranslated) {
    game::Language::Type = GetParam();
    OpenSettings();
    // Opening the menus could set the language again. The test stops here if it did, since the
    // expected text below would then be in the wrong language.
    ASSERT_EQ(game::Language::Type, GetParam());
    // T reads the current language, so the text is built after the panel has opened. The three
    // characters of "{0}" are replaced by text 1033.
    std::string expected = T(game::GameSetUI::kTipText);
    ASSERT_NE(expected.find("{0}"), std::string::npos);
    expected.replace(expected.find("{0}"), 3, T(1033));
    EXPECT_EQ(Text("GameSetUI", "setting/tip"), expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsTipTest, ::testing::Values(1, 3, 10));

TEST_F(SettingsTest, TurningSoundBackOnLetsTheNextSoundPlayWithoutARestart) {
    // The setting is written before the start menu opens, so the data path has to point at the
    // test's own directory first.
    eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
    eng::Settings::Instance().SetString("Sound", "0");
    // The flag is turned off to match the stored "0". The click must then flip the flag itself, as
    // the next sound depends on it and not on the stored text alone.
    game::AudioTools::BSoundOpen = false;
    OpenSettings();
    Click("GameSetUI", "setting/2");
    EXPECT_TRUE(game::AudioTools::BSoundOpen);
    // Puts the static flag back for later tests, even if the check above failed, because EXPECT
    // does not end the test.
    game::AudioTools::BSoundOpen = true;
}

TEST_F(SettingsTest, TheLanguageListShowsFourteenNumberedEntriesWithTheCurrentOneMarked) {
    OpenSettings();
    EXPECT_FALSE(Shown("GameSetUI", "lang"));
    EXPECT_EQ(Text("GameSetUI", "setting/3/Label"), "简体中文");
    Click("GameSetUI", "setting/3");
    ASSERT_TRUE(Shown("GameSetUI", "lang"));
    eng::Node* grid = Panel("GameSetUI")->Find("lang/Grid");
    ASSERT_EQ(grid->ChildCount(), 14);
    // Entries are named from 1 while children are counted from 0, hence n - 1. The same n indexes
    // the language names. Entry 1 is the current language and carries the mark sprite; the others
    // have an empty sprite name.
    for (int n = 1; n <= 14; ++n) {
        eng::Node* entry = grid->Child(n - 1);
        EXPECT_EQ(entry->Name(), std::to_string(n));
        EXPECT_EQ(LabelText(entry->Find("Label")), std::string(game::Language::lt[n]));
        auto* mark = entry->Find("Background")->GetComponent<eng::Sprite>();
        EXPECT_EQ(mark->SpriteName(), n == 1 ? "jiesuan1" : "") << n;
    }
    // The row that serves as the pattern for the entries must stay hidden, or the list would show
    // an extra line.
    EXPECT_FALSE(Panel("GameSetUI")->Find("lang/item")->ActiveSelf());
    // Opened again, the list is rebuilt, not doubled.
    Click("GameSetUI", "lang/bg");
    EXPECT_FALSE(Shown("GameSetUI", "lang"));
    Click("GameSetUI", "setting/3");
    // A list that was added to instead of rebuilt would hold 28 entries here.
    EXPECT_EQ(grid->ChildCount(), 14);
}

TEST_F(SettingsTest, ChoosingALanguageRebuildsTheMenusInItAndSaves) {
    OpenSettings();
    Click("GameSetUI", "setting/3");
    Click(Panel("GameSetUI")->Find("lang/Grid/3"));
    EXPECT_EQ(game::Language::Type, 3);
    EXPECT_EQ(eng::Settings::Instance().GetInt(game::Language::LanguageTag), 3);
    // The language is applied and stored at the click, but the menus need time to close and be
    // made again. The settings panel must come back too, so the player stays where the choice was
    // made.
    Run(1.5f);
    ASSERT_NE(Panel("LoginUI"), nullptr);
    ASSERT_NE(Panel("GameSetUI"), nullptr);
    EXPECT_EQ(Text("GameSetUI", "setting/3/Label"), "English");
    EXPECT_EQ(Text("GameSetUI", "bg/Label"), "Game Settings");
    EXPECT_TRUE(SaveExists()) << "the new start menu saves";
}

TEST_F(SettingsTest, ChoosingTheCurrentLanguageStillRebuildsTheMenus) {
    OpenSettings();
    Click("GameSetUI", "setting/3");
    // Kept for comparing addresses only. The node may be gone after the run below, so it must not
    // be used for anything else.
    eng::Node* oldMenu = Panel("LoginUI");
    Click(Panel("GameSetUI")->Find("lang/Grid/1"));
    Run(1.5f);
    ASSERT_NE(Panel("LoginUI"), nullptr);
    EXPECT_NE(Panel("LoginUI"), oldMenu);
    // The first start menu of a session writes no save, so a save file here is further proof that
    // the menu was made a second time.
    EXPECT_TRUE(SaveExists());
}

TEST_F(SettingsTest, TheStartUpUsesTheStoredLanguage) {
    eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
    // Stored before the hook runs, as at a real start. No menu is opened, so the hook alone must
    // bring in language 4.
    eng::Settings::Instance().SetInt(game::Language::LanguageTag, 4);
    StartMenus();
    game::AppHooks::Current().initLocalisation();
    EXPECT_EQ(game::Language::Type, 4);
}

TEST_F(SettingsTest, ASessionLanguageWinsOverTheStoredOneAndIsNotStored) {
    eng::AppPaths::SetPersistentDataPath(dataDir.Path().string());
    eng::Settings::Instance().SetInt(game::Language::LanguageTag, 4);
    StartMenus();
    game::SetSessionLanguage(7);
    game::AppHooks::Current().initLocalisation();
    // Clears the session choice before the checks, so that it cannot reach a later test. The
    // language already applied stays at 7, while the stored 4 is untouched.
    game::SetSessionLanguage(std::nullopt);
    EXPECT_EQ(game::Language::Type, 7);
    EXPECT_EQ(eng::Settings::Instance().GetInt(game::Language::LanguageTag), 4);
}

}  // namespace
