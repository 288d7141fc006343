/*
 * Drives the accessibility panel by clicks and checks that speed, text size, colour and motion
 * settings are shown, applied and stored. One test goes through the panel, while the other two
 * write the settings file directly to see how odd values and a size for one session are read.
 * Resetting the Settings singleton stands for a restart: the next access reads the file again.
 * Text size also has an effect outside the settings, the scale of all labels, which is checked
 * alongside the stored number.
 */
#include <filesystem>
#include <fstream>

#include "engine/ui/TextLayout.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

using game::AccessSettings;
using game::AccessUI;
using game::EGameSpeed;
using menutest::MenuFixture;

class AccessibilityTest : public MenuFixture {
  protected:
    // Goes the way a player does, through the start menu and the settings panel. The label of row
    // 7 is checked before the click, so a moved row fails here and not later in a test. The frames
    // after each click let the next panel appear.
    void OpenAccessibility() {
        OpenStartMenu();
        Click("LoginUI", "info/setting");
        Frames(3);
        ASSERT_EQ(Text("GameSetUI", "setting/7/Label"), T(AccessUI::kTitleText));
        Click("GameSetUI", "setting/7");
        Frames(3);
        ASSERT_NE(Panel("AccessUI"), nullptr);
    }
    // The settings file as a hand or a damaged disk left it, read afresh.
    void WriteSettings(const std::string& body) {
        // The old instance goes first, so its values cannot hide those in the new file.
        eng::Settings::ResetInstance();
        std::ofstream(std::filesystem::path(dataDir.Path()) / "settings.txt") << body;
    }
};

// Speed and size go round in a circle, and three clicks lead back to the start: Normal, Fast,
// Instant, Normal, and 100, 125, 150, 100. The two switches begin off and are clicked once.
TEST_F(AccessibilityTest, EachRowStepsItsSettingStoresItAndShowsIt) {
    OpenAccessibility();
    EXPECT_EQ(Text("AccessUI", "bg/Label"), T(AccessUI::kTitleText));
    EXPECT_EQ(Text("AccessUI", "setting/1/Label"), T(AccessUI::kSpeedText));
    EXPECT_EQ(Text("AccessUI", "legend/hazard/Label"), T(AccessUI::kKindNames[1]));
    for (EGameSpeed speed : {EGameSpeed::Fast, EGameSpeed::Instant, EGameSpeed::Normal}) {
        Click("AccessUI", "setting/1");
        EXPECT_EQ(AccessSettings::Speed(), speed);
        EXPECT_EQ(Text("AccessUI", "setting/1/Labels"),
                  T(AccessUI::kSpeedNames[static_cast<int>(speed)]));
    }
    EXPECT_EQ(Text("AccessUI", "setting/2/Labels"), "100%");
    for (int size : {125, 150, 100}) {
        Click("AccessUI", "setting/2");
        EXPECT_EQ(Text("AccessUI", "setting/2/Labels"), std::to_string(size) + "%");
        EXPECT_FLOAT_EQ(eng::UIText::TextScale(), static_cast<float>(size) / 100.0f)
            << "every label follows at once";
    }
    // Pairs a row's name with the function that reads its setting, so one loop can check both
    // switches.
    struct Switch {
        const char* row;
        bool (*read)();
    };
    for (const Switch s :
         {Switch{"3", AccessSettings::ColourBlind}, Switch{"4", AccessSettings::ReducedMotion}}) {
        const std::string labels = std::string("setting/") + s.row + "/Labels";
        EXPECT_EQ(Text("AccessUI", labels), T(game::Language::guangbi));
        Click("AccessUI", std::string("setting/") + s.row);
        EXPECT_TRUE(s.read());
        EXPECT_EQ(Text("AccessUI", labels), T(game::Language::kaiqi));
    }
    // The loops above ended on the defaults, Normal and 100. One more step each gives Fast and
    // 125, values that a lost or unread file could not produce after the reset.
    Click("AccessUI", "setting/1");
    Click("AccessUI", "setting/2");
    // Kept for the next start.
    eng::Settings::ResetInstance();
    EXPECT_EQ(AccessSettings::Speed(), EGameSpeed::Fast);
    EXPECT_EQ(AccessSettings::TextSize(), 125);
    EXPECT_TRUE(AccessSettings::ColourBlind());
    EXPECT_TRUE(AccessSettings::ReducedMotion());
    // A tap beside the rows goes back to the settings.
    Click("AccessUI", "bg");
    Frames(3);
    EXPECT_EQ(Panel("AccessUI"), nullptr);
    EXPECT_NE(Panel("GameSetUI"), nullptr);
}

TEST_F(AccessibilityTest, AnUnusableStoredValueReadsAsTheDefault) {
    struct Case {
        const char* file;
        EGameSpeed speed;
        int textSize;
        bool colourBlind;
        bool reducedMotion;
    };
    // Each value is judged by itself. Speed 7, size 130 and the switch values 2 and -1 are not
    // choices on offer, and a number stored as a string does not count either. In the last row the
    // unreadable line is skipped and the speed after it still applies.
    const Case cases[] = {
        {"", EGameSpeed::Normal, 100, false, false},
        {"i GameSpeed 2\ni TextSize 150\ni ColourBlind 1\ni ReducedMotion 1\n", EGameSpeed::Instant,
         150, true, true},
        {"i GameSpeed 7\ni TextSize 130\ni ColourBlind 2\ni ReducedMotion -1\n", EGameSpeed::Normal,
         100, false, false},
        {"s GameSpeed fast\ns TextSize 150%\n", EGameSpeed::Normal, 100, false, false},
        {"not a setting\ni GameSpeed 1\n", EGameSpeed::Fast, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(std::string("# tencards settings\n") + c.file);
        EXPECT_EQ(AccessSettings::Speed(), c.speed);
        EXPECT_EQ(AccessSettings::TextSize(), c.textSize);
        EXPECT_EQ(AccessSettings::ColourBlind(), c.colourBlind);
        EXPECT_EQ(AccessSettings::ReducedMotion(), c.reducedMotion);
    }
}

// The session's size wins when read but is not written: TextSize() gives 150 while the file's 125
// stays.
TEST_F(AccessibilityTest, ASessionTextSizeLeavesTheStoredChoiceAlone) {
    WriteSettings("i TextSize 125\n");
    AccessSettings::SetSessionTextSize(150);
    // Setting the session's size is followed by Apply, after which the label scale is 150 / 100 =
    // 1.5.
    AccessSettings::Apply();
    EXPECT_EQ(AccessSettings::TextSize(), 150);
    EXPECT_FLOAT_EQ(eng::UIText::TextScale(), 1.5f);
    // Asks the settings store directly, since TextSize() would answer with the session's size.
    EXPECT_EQ(eng::Settings::Instance().GetInt(AccessSettings::kTextSizeKey), 125);
    // A choice made in the settings ends the session's size.
    AccessSettings::SetTextSize(100);
    EXPECT_EQ(AccessSettings::TextSize(), 100);
    // No Apply is needed here: SetTextSize changes the label scale itself.
    EXPECT_FLOAT_EQ(eng::UIText::TextScale(), 1.0f);
}

}  // namespace
