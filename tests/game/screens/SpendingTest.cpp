/*
 * Checks the question asked before a purchase that takes too large a share of the player's gold.
 * The pure rule is tested with numbers, then the roster and the skill book are clicked through:
 * price against gold, the box, and the level and gold afterwards. The share is a stored setting
 * that the settings panel steps through, so tests that change it also change when the box appears.
 * The last test covers the tutorial row of the same panel.
 */
#include "engine/core/Settings.h"
#include "game/screens/SpendGuard.h"
#include "tests/game/screens/MenuFixture.h"

namespace {

using game::SpendGuard;
using menutest::MenuFixture;

TEST(SpendGuardTest, AsksOnlyWhenThePriceIsMoreThanTheShare) {
    // The limit is share percent of the gold, and a price equal to it passes. At 50% of 1000 the
    // limit is 500, so 500 passes and 501 asks. The two-billion case has a limit of 1.5 billion,
    // but gold times 75 does not fit in 32 bits, so it guards the arithmetic. A price of 0 with no
    // gold passes, and a price above the gold asks.
    const struct {
        int price;
        int gold;
        int share;
        bool asks;
    } cases[] = {
        {500, 1000, 50, false},
        {501, 1000, 50, true},
        {250, 1000, 25, false},
        {251, 1000, 25, true},
        {1000, 1000, 100, false},
        {750, 1000, 75, false},
        {2000000000, 2000000000, 75, true},
        {0, 0, 50, false},
        {1000, 999, 50, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpendGuard::NeedsConfirm(c.price, c.gold, c.share), c.asks)
            << c.price << " of " << c.gold << " at " << c.share << "%";
}

class SpendingTest : public MenuFixture {
  protected:
    // Looks the hero up anew on each call and dereferences the result, so hero 1 must exist: call
    // it after the start menu has made the player.
    game::HeroData& Hero1() { return *game::GameData::Instance().GetHeroData(1); }
    void OpenRoster() {
        OpenStartMenu();
        Click("LoginUI", "Grid/gono");
        Frames(3);
        ASSERT_NE(Panel("HeroInfoUI"), nullptr);
    }
};

TEST_F(SpendingTest, DecliningTheBoxChargesNothingAndTheSettingRowStepsTheShare) {
    OpenRoster();
    // The level-up costs 1000, and half of 1500 is 750, so the box appears at the default share.
    game::GameData::Instance().AddGold(1500);
    Click("HeroInfoUI", "info/up");
    Frames(3);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    EXPECT_NE(Text("MessageBoxUI", "infoLabel").find("1000"), std::string::npos);
    EXPECT_NE(Text("MessageBoxUI", "infoLabel").find("1500"), std::string::npos);
    Click("MessageBoxUI", "ButtonCancle/Button");
    Frames(3);
    // Level and gold are both checked, as a charge without a level, or a level without a charge,
    // would be wrong.
    EXPECT_EQ(Hero1().Level, 1);
    EXPECT_EQ(game::GameData::Instance().GetGold(), 1500);
    Click("HeroInfoUI", "AB/Button");
    Frames(3);

    Click("LoginUI", "info/setting");
    Frames(3);
    EXPECT_EQ(Text("GameSetUI", "setting/5/Labels"), "50%");
    // Six clicks from 50%: up to 75%, off, round to 25%, back to 50%, and then two more that end
    // on off. The walk covers the full circle and leaves the setting at never asking for the
    // purchase below.
    const std::vector<std::string> steps = {"75%", T(game::Language::guangbi), "25%", "50%",
                                            "75%", T(game::Language::guangbi)};
    for (const std::string& expected : steps) {
        Click("GameSetUI", "setting/5");
        EXPECT_EQ(Text("GameSetUI", "setting/5/Labels"), expected);
    }
    EXPECT_EQ(eng::Settings::Instance().GetInt(SpendGuard::kShareKey, 0), SpendGuard::kNever);
    Click("GameSetUI", "bg");
    Run(0.5f);

    // Never asking: the same level-up goes through at one click.
    Click("LoginUI", "Grid/gono");
    Frames(3);
    Click("HeroInfoUI", "info/up");
    Frames(3);
    EXPECT_EQ(Panel("MessageBoxUI"), nullptr);
    EXPECT_EQ(Hero1().Level, 2);
    // The declined attempt took nothing, so 1500 less one price of 1000 leaves 500.
    EXPECT_EQ(game::GameData::Instance().GetGold(), 500);
}

TEST_F(SpendingTest, AnUnusableStoredShareFallsBackToHalf) {
    // None of these is a step of the setting, so Share ignores the stored number instead of using
    // it as a percentage. NextShare treats such a value alike and returns the default rather than
    // counting on from 33.
    for (int stored : {0, 33, -5, 1000}) {
        eng::Settings::Instance().SetInt(SpendGuard::kShareKey, stored);
        EXPECT_EQ(SpendGuard::Share(), SpendGuard::kDefaultShare) << stored;
    }
    EXPECT_EQ(SpendGuard::NextShare(33), SpendGuard::kDefaultShare);
}

TEST_F(SpendingTest, TheSkillBookAsksTooAndPreviewsTheNextLevel) {
    OpenStartMenu();
    Click("LoginUI", "Grid/skill");
    Frames(3);
    ASSERT_NE(Panel("SkillInfoUI"), nullptr);
    const std::string power = T(game::Language::liliang);
    const std::string energy = T(game::Language::nengliang);
    EXPECT_TRUE(Shown("SkillInfoUI", "info/upinfo/next"));
    EXPECT_EQ(Text("SkillInfoUI", "info/upinfo/next"),
              "→ Lv.2  " + power + ":11  " + energy + ":4");
    // Half of 1200 is 600 and the price is 1000, so the box opens. The level stays at 1 while it
    // waits, and confirming leaves 200 gold.
    game::GameData::Instance().AddGold(1200);
    Click("SkillInfoUI", "info/up");
    Frames(3);
    ASSERT_NE(Panel("MessageBoxUI"), nullptr);
    EXPECT_EQ(game::GameData::Instance().GetSkillData(100)->Level, 1);
    Click("MessageBoxUI", "ButtonConfim/Button");
    Frames(3);
    EXPECT_EQ(game::GameData::Instance().GetSkillData(100)->Level, 2);
    EXPECT_EQ(game::GameData::Instance().GetGold(), 200);
    EXPECT_EQ(Text("SkillInfoUI", "info/upinfo/next"),
              "→ Lv.3  " + power + ":12  " + energy + ":3");

    game::GameData::Instance().SetSkill(100, 16);
    // SetSkill changes the data behind the panel's back, so the entry is clicked through its
    // handler to redraw the details. At level 16 the preview line is hidden.
    game::SkillInfoUI::Instance().skillClick(Panel("SkillInfoUI")->Find("info/Grid/100"));
    EXPECT_FALSE(Shown("SkillInfoUI", "info/upinfo/next")) << "no next level at the top";
}

TEST_F(SpendingTest, HowToPlayBringsTheTutorialBackForTheNextRun) {
    OpenStartMenu();
    // Set after the menu has opened, so that the 0 below can come only from the click.
    game::GameData::Instance().TeachID = 1;
    Click("LoginUI", "info/setting");
    Frames(3);
    Click("GameSetUI", "setting/6");
    EXPECT_EQ(game::GameData::Instance().TeachID, 0);
    EXPECT_TRUE(SaveExists()) << "the choice is saved at once";
}

}  // namespace
