/*
 * Drives the developer console from command lines down to their effects. Most tests pass a line to
 * `ConsoleCommands::Execute` and compare the answer text, then look at the player data, time
 * scale, language or open panels it should have changed. The last one types into the `GMUI` screen
 * instead, through its text and key handlers. Commands, singletons and paths are global, so the
 * fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/AppPaths.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/media/PlatformEvents.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/ConsoleCommands.h"
#include "game/console/GMUI.h"
#include "game/core/TimeControl.h"
#include "game/player/GameData.h"
#include "game/tables/Language.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/ui/UIFixture.h"

namespace {

using game::ConsoleCommands;

class ConsoleTest : public uitest::UIFixture {
  protected:
    // `Clear` comes before the built-in commands are registered, so nothing a previous test added
    // remains. The data path is switched to the temporary folder before the settings are reset, so
    // a settings instance made afterwards starts with that folder in place.
    ConsoleTest() {
        ConsoleCommands::Clear();
        game::RegisterBuiltinCommands();
        game::GameData::ResetInstance();
        game::GMUI::ResetInstance();
        game::TimeControl::ResetInstance();
        game::Language::Reset();
        game::ConsoleEnvironment::Current() = {};
        eng::AppPaths::SetPersistentDataPath(data.Path().string());
        eng::Settings::ResetInstance();
        game::UILogicManager::Register<game::GMUI>(game::EUILogicType::GMUI);
    }
    // Members are destroyed after this body, so the temporary folder still exists while the
    // singletons using it are reset.
    ~ConsoleTest() override {
        ConsoleCommands::Clear();
        game::GameData::ResetInstance();
        game::GMUI::ResetInstance();
        game::Language::Reset();
        game::ConsoleEnvironment::Current() = {};
        eng::Settings::ResetInstance();
        eng::AppPaths::Reset();
    }

    // Hides the fixture's own `Run`, which takes seconds; inside these tests `Run` executes a
    // console line.
    static std::string Run(const std::string& line) { return ConsoleCommands::Execute(line); }

    testing_support::TempFolder data;
};

TEST_F(ConsoleTest, UnknownCommandsAndBadArgumentsAnswerWithUsage) {
    struct Case {
        const char* line;
        const char* answer;
    };
    // Argument errors are answered with the complaint, a line break and the usage. They come
    // before any look at the game: "gold -5" complains about the number although no player is
    // loaded, while "msgrow 1005" has a valid argument and gets as far as the missing texts.
    for (const Case& c : {
             Case{"fly 3", "unknown command \"fly\"; type help for the list"},
             Case{"gold", "takes 1 argument\nusage: gold N"},
             Case{"gold -5", "\"-5\" is not a whole number from 0 to 2000000000\nusage: gold N"},
             Case{"gold 12abc",
                  "\"12abc\" is not a whole number from 0 to 2000000000\nusage: gold N"},
             Case{"timescale nan", "\"nan\" is not a number from 0 to 100\nusage: timescale X"},
             Case{"lang 15", "\"15\" is not a whole number from 1 to 14\nusage: lang N"},
             Case{"save now", "takes no arguments\nusage: save"},
             Case{"busy maybe", "say on or off\nusage: busy on|off"},
             Case{"msgrow", "takes 1 argument\nusage: msgrow ID"},
             Case{"msgrow 1005", "the texts are not loaded yet"},
             Case{"", ""},
         }) {
        EXPECT_EQ(Run(c.line), c.answer) << c.line;
    }
}

TEST_F(ConsoleTest, LaterPartsAddCommandsAndAFailingCommandIsReported) {
    // What a command throws is caught and its message becomes the answer, so a faulty command
    // cannot bring down the caller.
    ConsoleCommands::Register(
        {"boom", "boom", "fails", [](const std::vector<std::string>&) -> std::string {
             throw std::runtime_error("no fuse");
         }});
    ConsoleCommands::Register(
        {"echo2", "echo2 A", "repeats", [](const std::vector<std::string>& a) {
             return a.empty() ? std::string() : a[0] + a[0];
         }});
    EXPECT_EQ(Run("boom"), "boom failed: no fuse");
    // Spaces around and between the words are dropped, so the command receives the single argument
    // "ab" and doubles it.
    EXPECT_EQ(Run("  echo2   ab  "), "abab");
    EXPECT_NE(Run("help").find("echo2 A - repeats"), std::string::npos);
}

TEST_F(ConsoleTest, GoldNeedsThePlayerAndThenSetsItExactly) {
    Start();
    EXPECT_EQ(Run("gold 10"), "the player data is not available (no save loaded yet)");
    EXPECT_EQ(Run("save"), "the player data is not available (no save loaded yet)");
    auto& player = game::GameData::Instance();
    player.Init();
    // Covers raising from the start value, lowering, setting the same amount again and emptying;
    // the command sets a total and does not add to it.
    for (int target : {500, 120, 120, 0}) {
        EXPECT_EQ(Run("gold " + std::to_string(target)), "gold " + std::to_string(target));
        EXPECT_EQ(player.GetGold(), target);
    }
    EXPECT_NE(Run("state").find("\"gold\":0,\"hero\":1"), std::string::npos);
    // `rfind` with position 0 is a prefix test; the path after it differs from run to run.
    EXPECT_EQ(Run("save").rfind("saved to ", 0), 0u);
}

TEST_F(ConsoleTest, TimeScaleAndLanguageChangeTheGame) {
    Start();
    EXPECT_EQ(Run("timescale 0"), "timescale 0");
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Run("timescale 1.5"), "timescale 1.5");
    int changedTo = 0;
    // The callback holds a reference to a local variable inside global state. The fixture's
    // destructor replaces the environment, so the callback does not stay there for later tests.
    game::ConsoleEnvironment::Current().languageChanged = [&](int n) { changedTo = n; };
    EXPECT_EQ(Run("lang 3").rfind("language 3: ", 0), 0u);
    EXPECT_EQ(game::Language::Type, 3);
    EXPECT_EQ(changedTo, 3);
    EXPECT_EQ(eng::Settings::Instance().GetInt("Language"), 3);
    EXPECT_EQ(Run("text 1000"), "the texts are not loaded yet");
}

TEST_F(ConsoleTest, StateAndScreensDescribeTheOpenPanels) {
    AddPlainTemplate("MessageBoxUI");
    Start();
    EXPECT_EQ(Run("state"),
              "{\"player\":null,\"language\":1,\"timescale\":1,\"screens\":[],\"tips\":[]}");
    // Unlike "save", this command accepts several words as its message.
    EXPECT_EQ(Run("msg hello there"), "message box opened");
    Frame();
    EXPECT_EQ(Run("screens"), "screens: MessageBoxUI\ntips: none");
    EXPECT_NE(Run("state").find("\"screens\":[{\"name\":\"MessageBoxUI\",\"active\":true}]"),
              std::string::npos);
}

// Follows one command through the console screen: ignored while hidden, typed and edited while
// shown, run on Return, ignored again once hidden.
TEST_F(ConsoleTest, TheConsoleScreenTakesTypingOnlyWhileShown) {
    AddTemplate("GMUI", R"(node GMUI
  node Output
    component Label
  node Input
    component Label
)");
    Start();
    auto& console = game::GMUI::Instance();
    EXPECT_FALSE(console.HandleText({"x"}));
    console.Toggle();
    Frame();
    ASSERT_TRUE(console.IsShown());
    // The backquote is filtered out, while "é" is kept and then removed whole by Backspace, both
    // of its UTF-8 bytes. Were it dropped on input, Backspace would have eaten the 7 and left
    // "gold ".
    EXPECT_TRUE(console.HandleText({"gold` 7é"}));
    EXPECT_TRUE(console.HandleKey({"Backspace", true}));
    EXPECT_EQ(console.CommandLine(), "gold 7");
    EXPECT_EQ(LabelText(console.FindWidget("Input")), "> gold 7_");
    EXPECT_TRUE(console.HandleKey({"Return", true}));
    EXPECT_EQ(console.CommandLine(), "");
    // The output echoes the line after the prompt and puts the answer beneath it. No player was
    // initialised, so that answer is the missing data message.
    EXPECT_NE(LabelText(console.FindWidget("Output")).find("> gold 7\nthe player data"),
              std::string::npos);
    console.Toggle();
    EXPECT_FALSE(console.IsShown());
    EXPECT_FALSE(console.HandleKey({"Return", true}));
}

}  // namespace
