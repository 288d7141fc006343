#include "tests/game/screens/MenuFixture.h"

namespace {

using menutest::MenuFixture;
using menutest::Row;

class HeroRosterTest : public MenuFixture {
  protected:
    void OpenRoster() {
        OpenStartMenu();
        Click("LoginUI", "Grid/gono");
        Frames(3);
        ASSERT_NE(Panel("HeroInfoUI"), nullptr);
    }
    game::HeroData& Hero1() { return *game::GameData::Instance().GetHeroData(1); }
};

TEST_F(HeroRosterTest, ANewPlayerOpensOnTheChosenHeroAtLevelOne) {
    OpenRoster();
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n1");
    EXPECT_EQ(Text("HeroInfoUI", "info/level"), "Lv.1");
    EXPECT_EQ(Text("HeroInfoUI", "info/up/gold"), "1000");
    EXPECT_EQ(Text("HeroInfoUI", "info/up/HP/1"), "10");
    EXPECT_EQ(Text("HeroInfoUI", "info/up/HP/2"), "12");
    EXPECT_EQ(Text("HeroInfoUI", "info/choice/Label"), T(game::Language::yixuanze));
    EXPECT_EQ(Text("HeroInfoUI", "info/record"), T(game::Language::zuigaojilu) + "0");
}

TEST_F(HeroRosterTest, PagingWrapsAroundAndLockedHeroesShowTheirLockText) {
    OpenRoster();
    Click("HeroInfoUI", "info/left");
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n10");
    EXPECT_EQ(Text("HeroInfoUI", "info/choice/Label"), T(game::Language::guankanyige));
    EXPECT_FALSE(Shown("HeroInfoUI", "info/up"));
    Click("HeroInfoUI", "info/left");
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n2");
    EXPECT_EQ(Text("HeroInfoUI", "info/record"), "lock2");
    EXPECT_FALSE(Shown("HeroInfoUI", "info/choice/Label"));
    EXPECT_TRUE(Shown("HeroInfoUI", "info/choice/lock"));
    Click("HeroInfoUI", "info/choice");
    EXPECT_EQ(Words(), std::vector<std::string>{T(game::Language::weijiesuo)});
    Click("HeroInfoUI", "info/right");
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n10");
    Click("HeroInfoUI", "info/right");
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n1");
}

TEST_F(HeroRosterTest, AnUnknownChosenHeroOpensTheRosterOnTheFirst) {
    StartMenus();
    game::GameData::Instance().Init();
    game::GameData::Instance().BattleHeroID = 55;
    game::HeroInfoUI::Instance().Open();
    Frames(3);
    EXPECT_EQ(game::HeroInfoUI::Instance().HeroIndex, 0);
    EXPECT_EQ(Text("HeroInfoUI", "info/name"), "n1");
}

struct LevelCase {
    int level;
    int gold;
    int levelAfter;
    int goldAfter;
    bool offerOpened;
    const char* upLabel;  // "MAX" or null for the level-up text
    // The price is more than half the gold, so the player is asked first.
    bool asked;
};

class HeroLevelTest : public HeroRosterTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(HeroLevelTest, ALevelUpChargesItsPriceOrTellsWhyNot) {
    const LevelCase c = GetParam();
    OpenRoster();
    Hero1().Level = c.level;
    game::GameData::Instance().AddGold(c.gold);
    game::HeroInfoUI::Instance().SetHero(1);
    Click("HeroInfoUI", "info/up");
    Frames(3);
    ASSERT_EQ(Panel("MessageBoxUI") != nullptr, c.asked);
    if (c.asked) {
        EXPECT_EQ(Hero1().Level, c.level) << "nothing is charged before the player confirms";
        Click("MessageBoxUI", "ButtonConfim/Button");
        Frames(3);
    }
    EXPECT_EQ(Hero1().Level, c.levelAfter);
    EXPECT_EQ(game::GameData::Instance().GetGold(), c.goldAfter);
    EXPECT_EQ(Panel("GoldMovieUI") != nullptr, c.offerOpened);
    EXPECT_EQ(Text("HeroInfoUI", "info/up/Label"),
              c.upLabel ? c.upLabel : T(game::Language::shengji));
    EXPECT_EQ(Shown("HeroInfoUI", "info/up/gold"), c.levelAfter < 15);
    EXPECT_EQ(Shown("HeroInfoUI", "info/up/coin"), c.levelAfter < 15) << "a coin with no price";
}

TEST_F(HeroRosterTest, ALevelUpPlaysTheEffectOnTheHerosPictureForTwoSeconds) {
    assets.Write("BuildResData/ResEffect/EffectPKG/juese_shengji_effectpkg.node",
                 "node juese_shengji_effectpkg\n  component UITexture\n"
                 "    texture \"BuildResData/ResUI/UIPKG/white\"\n");
    OpenRoster();
    // Enough gold that the level-up does not ask first.
    game::GameData::Instance().AddGold(100000);
    const auto effects = [this] {
        eng::Node* picture = Panel("HeroInfoUI")->Find("info/Texture");
        int shown = 0;
        for (int i = 0; i < picture->ChildCount(); ++i)
            shown += picture->Child(i)->ActiveSelf() &&
                     picture->Child(i)->Name().rfind("juese_shengji_effectpkg", 0) == 0;
        return shown;
    };
    Click("HeroInfoUI", "info/up");
    Run(0.2f);
    EXPECT_EQ(effects(), 1);
    Run(2.0f);
    EXPECT_EQ(effects(), 0) << "gone after its two seconds";
}

INSTANTIATE_TEST_SUITE_P(Prices, HeroLevelTest,
                         ::testing::Values(LevelCase{1, 999, 1, 999, true, nullptr, false},
                                           LevelCase{1, 1000, 2, 0, false, nullptr, true},
                                           LevelCase{1, 2000, 2, 1000, false, nullptr, false},
                                           LevelCase{13, 25000, 14, 0, false, nullptr, true},
                                           LevelCase{14, 30000, 15, 0, false, "MAX", true},
                                           LevelCase{15, 30000, 15, 30000, false, "MAX", false},
                                           LevelCase{15, 29999, 15, 29999, true, "MAX", false}));

TEST_F(HeroRosterTest, LeavingSavesAfterALevelUp) {
    OpenRoster();
    game::GameData::Instance().AddGold(1000);
    Click("HeroInfoUI", "info/up");
    Frames(3);
    Click("MessageBoxUI", "ButtonConfim/Button");
    EXPECT_FALSE(SaveExists());
    Click("HeroInfoUI", "AB/Button");
    EXPECT_TRUE(SaveExists());
}

TEST_F(HeroRosterTest, TheVideoUnlocksHeroTenWhoCanThenBeChosen) {
    OpenRoster();
    Run(3.5f + 1.1f);  // registration, then the video loads
    Click("HeroInfoUI", "info/left");
    Click("HeroInfoUI", "info/choice");
    Frames(3);
    ASSERT_NE(Panel("AdVideoUI"), nullptr);
    Run(3.5f);
    EXPECT_EQ(Panel("AdVideoUI"), nullptr);
    ASSERT_TRUE(game::GameData::Instance().BHaveHero(10));
    EXPECT_EQ(game::GameData::Instance().GetHeroData(10)->Level, 1);
    EXPECT_EQ(Text("HeroInfoUI", "info/level"), "Lv.1");
    Click("HeroInfoUI", "info/choice");
    EXPECT_EQ(game::GameData::Instance().BattleHeroID, 10);
    EXPECT_TRUE(SaveExists());
}

class SkillBookTest : public MenuFixture {
  protected:
    void OpenBook() {
        OpenStartMenu();
        Click("LoginUI", "Grid/skill");
        Frames(3);
        ASSERT_NE(Panel("SkillInfoUI"), nullptr);
    }
    eng::Node* Entry(int id) {
        return Panel("SkillInfoUI")->Find("info/Grid/" + std::to_string(id));
    }
};

TEST_F(SkillBookTest, ANewPlayerSeesTheFirstSkillOwnedChosenAndShown) {
    OpenBook();
    EXPECT_EQ(Text("SkillInfoUI", "info/name"), "n100 [00ff00]Lv.1");
    EXPECT_EQ(Text("SkillInfoUI", "info/choicelabel"), "[1/3" + T(game::Language::yixuanze) + "]");
    EXPECT_TRUE(Entry(100)->Find("select")->ActiveSelf());
    EXPECT_TRUE(Entry(100)->Find("select2")->ActiveSelf());
    EXPECT_FALSE(Entry(100)->Find("lock")->ActiveSelf());
    EXPECT_TRUE(Entry(101)->Find("lock")->ActiveSelf());
    EXPECT_FLOAT_EQ(ColorOf(Entry(101)->Find("Texture")).r, 0.5f);
    Click(Entry(101));
    EXPECT_FALSE(Entry(100)->Find("select2")->ActiveSelf());
    EXPECT_EQ(Text("SkillInfoUI", "info/lockdes"), "lock101");
    EXPECT_FALSE(Shown("SkillInfoUI", "info/choice"));
    EXPECT_FALSE(Shown("SkillInfoUI", "info/up"));
}

TEST_F(SkillBookTest, AtMostThreeSkillsAreChosenAndLeavingSavesTheChoice) {
    rows = {Row(1), Row(100), Row(101), Row(102), Row(103), Row(301)};
    OpenStartMenu();
    for (int id : {101, 102, 103})
        game::GameData::Instance().SetSkill(id, 1);
    Click("LoginUI", "Grid/skill");
    Frames(3);
    for (int id : {101, 102}) {
        Click(Entry(id));
        Click("SkillInfoUI", "info/choice");
    }
    EXPECT_EQ(Text("SkillInfoUI", "info/choicelabel"), "[3/3" + T(game::Language::yixuanze) + "]");
    Click(Entry(103));
    Click("SkillInfoUI", "info/choice");
    EXPECT_EQ(Words(), std::vector<std::string>{T(game::Language::choiceskilltip)});
    EXPECT_FALSE(Entry(103)->Find("select")->ActiveSelf());
    Click(Entry(100));
    Click("SkillInfoUI", "info/choice");
    EXPECT_FALSE(Entry(100)->Find("select")->ActiveSelf());
    Click(Entry(103));
    Click("SkillInfoUI", "info/choice");
    EXPECT_EQ(game::GameData::Instance().SelectSkillList,
              (std::vector<std::int32_t>{101, 102, 103}));
    EXPECT_EQ(Text("SkillInfoUI", "info/choice/Label"), T(game::Language::yixuanze));
    Click("SkillInfoUI", "AB/Button");
    EXPECT_TRUE(SaveExists());
}

TEST_F(SkillBookTest, ALevelUpCostsItsPriceRaisesPowerAndLowersEnergy) {
    OpenBook();
    game::GameData::Instance().AddGold(999);
    Click("SkillInfoUI", "info/up");
    Frames(3);
    EXPECT_EQ(game::GameData::Instance().GetSkillData(100)->Level, 1);
    EXPECT_NE(Panel("GoldMovieUI"), nullptr);
    EXPECT_EQ(Text("SkillInfoUI", "info/upinfo/liliang"), T(game::Language::liliang) + ":10");
    game::GameData::Instance().AddGold(1);
    Click("SkillInfoUI", "info/up");
    Frames(3);
    Click("MessageBoxUI", "ButtonConfim/Button");
    EXPECT_EQ(game::GameData::Instance().GetSkillData(100)->Level, 2);
    EXPECT_EQ(game::GameData::Instance().GetGold(), 0);
    EXPECT_EQ(Text("SkillInfoUI", "info/upinfo/liliang"), T(game::Language::liliang) + ":11");
    EXPECT_EQ(Text("SkillInfoUI", "info/upinfo/nengliang"), T(game::Language::nengliang) + ":4");
    EXPECT_EQ(Text("SkillInfoUI", "info/up/use"), "2000");
}

TEST_F(SkillBookTest, AtItsTopLevelASkillShowsMaxInsteadOfTheButton) {
    rows = {Row(1), Row(100), Row(301)};
    rows[1].__set_max_level(2);
    OpenStartMenu();
    game::GameData::Instance().SetSkill(100, 2);
    Click("LoginUI", "Grid/skill");
    Frames(3);
    EXPECT_FALSE(Shown("SkillInfoUI", "info/up"));
    EXPECT_TRUE(Shown("SkillInfoUI", "info/maxLabel"));
}

TEST_F(SkillBookTest, OnlyTheFirstTenSkillsAreListedAndAPassiveOneHasNoEnergy) {
    rows = {Row(1), Row(301)};
    for (int id = 100; id < 112; ++id)
        rows.push_back(Row(id, 9));
    rows[2].__set_skill_type(4);
    OpenBook();
    EXPECT_EQ(Panel("SkillInfoUI")->Find("info/Grid")->ChildCount(), 10);
    EXPECT_EQ(Entry(110), nullptr);
    EXPECT_FALSE(Shown("SkillInfoUI", "info/upinfo/nengliang"));
    EXPECT_FALSE(Shown("SkillInfoUI", "info/item/select2"));
}

}  // namespace
