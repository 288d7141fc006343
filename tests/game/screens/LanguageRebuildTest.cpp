#include "tests/game/screens/MenuFixture.h"

namespace {

using menutest::MenuFixture;

// The names of the open panels, bottom first, the way they stack.
std::vector<std::string> Stack(game::PanelManager& panels) {
    std::vector<std::string> names;
    eng::Node* parent = panels.Parent();
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        if (!parent->Child(i)->IsDestroyed())
            names.push_back(parent->Child(i)->Name());
    }
    return names;
}

// A way to change the language to English with the settings screen over the start menu.
struct ChangeCase {
    const char* how;
    bool console;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.how;
}

class LanguageRebuildTest : public MenuFixture {
  protected:
    void SetUp() override {
        OpenStartMenu();
        game::RegisterBuiltinCommands();
        game::ConsoleEnvironment::Current().languageChanged = [this](int n) { fontsFor = n; };
    }
    std::string Console(const std::string& line) { return game::ConsoleCommands::Execute(line); }

    int fontsFor = 0;
};

class LanguageChangeTest : public LanguageRebuildTest,
                           public ::testing::WithParamInterface<ChangeCase> {};

// Both ways of changing the language make the same menus again: the start menu anew (which
// saves), its gold bar over it and the settings screen back on top, all in the new language,
// and the fonts follow.
TEST_P(LanguageChangeTest, TheMenusComeBackInTheNewLanguageStackedAsBefore) {
    Click("LoginUI", "info/setting");
    Frames(3);
    eng::Node* oldMenu = Panel("LoginUI");
    ASSERT_FALSE(SaveExists());
    if (GetParam().console) {
        EXPECT_EQ(Console("lang 3"), "language 3: English (the menus are made again)");
    } else {
        Click("GameSetUI", "setting/3");
        Click("GameSetUI", "lang/Grid/3");
    }
    Run(1.5f);
    EXPECT_EQ(game::Language::Type, 3);
    EXPECT_EQ(fontsFor, 3);
    ASSERT_NE(Panel("LoginUI"), nullptr);
    EXPECT_NE(Panel("LoginUI"), oldMenu);
    EXPECT_EQ(Stack(Panels()), (std::vector<std::string>{"LoginUI", "MainUI", "GameSetUI"}));
    EXPECT_EQ(Text("GameSetUI", "bg/Label"), "Game Settings");
    EXPECT_EQ(Text("GameSetUI", "setting/3/Label"), "English");
    EXPECT_TRUE(SaveExists());
}

INSTANTIATE_TEST_SUITE_P(Ways, LanguageChangeTest,
                         ::testing::Values(ChangeCase{"settings", false},
                                           ChangeCase{"console", true}),
                         [](const auto& test) { return std::string(test.param.how); });

TEST_F(LanguageRebuildTest, TheConsoleBringsBackTheStageSelectOverTheNewStartMenu) {
    Click("LoginUI", "Grid/new");
    Run(0.3f);
    ASSERT_NE(Panel("StageUI"), nullptr);
    Console("lang 3");
    Run(1.5f);
    EXPECT_EQ(Stack(Panels()), (std::vector<std::string>{"LoginUI", "MainUI", "StageUI"}));
    EXPECT_EQ(Text("StageUI", "info/ScrollView/Grid/301/s"), "Best:0");
}

TEST_F(LanguageRebuildTest, WithoutTheStartMenuTheConsoleOnlyChangesTheTexts) {
    Panels().ClosePanel(game::EUILogicType::LoginUI);
    Panels().ClosePanel(game::EUILogicType::MainUI);
    Panels().CreatePanel(game::EUILogicType::BattleUI);
    Frames(3);
    eng::Node* battle = Panel("BattleUI");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Console("lang 3"), "language 3: English");
    Run(1.5f);
    EXPECT_EQ(Panel("BattleUI"), battle);
    EXPECT_EQ(uitest::CountingUI::Instance().created, 1);
    EXPECT_EQ(Panel("LoginUI"), nullptr);
    EXPECT_EQ(game::Language::GetLanguage(game::Language::youxishezhi), "Game Settings");
    EXPECT_FALSE(SaveExists());
}

}  // namespace
