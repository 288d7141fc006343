/*
 * Drives the script runner with script text and script files and checks its errors, output, exit
 * codes and calls to the app. The first fixture loads a small scene from inline node text, and its
 * RunScript parses a script, then steps the world and ticks the script in turn until the script
 * finishes or the frame limit is reached. A fake host logs what the script asks for in order and
 * keeps quits in a list of their own. The second fixture writes real files, because byte order
 * marks, folders and permissions matter only when a script is loaded from disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UIRoot.h"
#include "game/console/ConsoleCommands.h"
#include "game/script/ScriptRunner.h"

namespace {

using game::ScriptRunner;

// Records what the script asked of the app.
class FakeHost : public game::ScriptHost {
  public:
    // Coordinates are cut to whole numbers to keep the log short. The null answer means nothing
    // was hit, which the runner prints as "tap 10 -20: nothing".
    eng::Node* Tap(float x, float y) override {
        calls.push_back("tap " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)));
        return nullptr;
    }
    bool Press(eng::Node* node, double seconds) override {
        // std::to_string writes six decimals, so the first three characters turn 1.500000 into
        // "1.5". Durations in these tests must stay below ten to keep their decimal.
        calls.push_back("press " + node->Name() + " " + std::to_string(seconds).substr(0, 3));
        // An inactive node refuses the press, and the runner turns that false into its "cannot be
        // pressed" error.
        return node->ActiveInHierarchy();
    }
    void Key(const std::string& name) override { calls.push_back("key " + name); }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        calls.push_back("shot " + file.string());
        // The error is filled in even when the call succeeds, so the runner has to go by the
        // returned value: a.png passes and leaves the error stream empty.
        error = "disk full";
        return file.string() != "fail.png";
    }
    void Quit(int code) override { quits.push_back(code); }
    std::vector<std::string> calls;
    std::vector<int> quits;
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() {
        // Component types are registered before the scene loads, because the scene text names a
        // Label component.
        eng::RegisterUIComponents();
        // Console commands are static and outlive a test. They are cleared here and in the
        // destructor so that a command such as "ping" cannot reach another test.
        game::ConsoleCommands::Clear();
        // The provider ignores the name it is given, so a load of any scene yields this tree.
        // ButtonOK is inactive on purpose, for the checks on presses, active flags and dumps.
        world.SetSceneProvider([](std::string_view) -> std::optional<eng::SceneSource> {
            return eng::SceneSource{R"(node UIRoot_uipkg
  node Camera
    node UIParent
      node MessageBoxUI
        node infoLabel
          component Label
            text "Hello there"
        node ButtonOK
          active false
    node UITips
      node GMUI
node AppMain
)",
                                    "Test.node", 0};
        });
        world.LoadScene("Test");
    }
    ~ScriptRunnerTest() override { game::ConsoleCommands::Clear(); }

    // Runs a script to its end (or `frames` frames), one tick per frame of 0.1 s.
    int RunScript(const std::string& text, int frames = 100) {
        std::string error;
        auto script = ScriptRunner::Parse(text, "t.txt", error);
        EXPECT_TRUE(script) << error;
        if (!script)
            return -1;
        // The world steps before the script ticks, so a command sees the state of its own frame.
        // The frame in which the script finishes is counted in framesRun too.
        for (int i = 0; i < frames && !script->Finished(); ++i) {
            world.Step(0.1f);
            ++framesRun;
            script->Tick(world, host, out, err);
        }
        // -2 marks a script still running at the frame limit and -1 above one that did not parse,
        // so neither can pass for the exit codes 0 and 1 that the tests expect.
        return script->Finished() ? script->ExitCode() : -2;
    }

    eng::World world;
    FakeHost host;
    std::ostringstream out;
    std::ostringstream err;
    int framesRun = 0;
};

TEST_F(ScriptRunnerTest, LayoutFaultsAndPictureDifferencesAreToldOnceAndFailTheScriptAtItsEnd) {
    eng::Node* ui = world.FindActive("UIRoot_uipkg");
    ui->AddComponent<eng::UIRoot>();
    eng::Node* button = ScriptRunner::Resolve(world, "MessageBoxUI")->CreateChild("button");
    // The sprite is made only 60 by 40 so that the label's text runs past it.
    button->AddComponent<eng::Sprite>()->SetSize(60, 40);
    auto* label = button->CreateChild("Label")->AddComponent<eng::Label>();
    label->SetText("Much too long");
    EXPECT_EQ(RunScript("check-layout box\ncheck-layout box-again\ngolden shot\necho still here\n"),
              1);
    // A fault line starts with the name given to check-layout, the language, the node's full path
    // and its text. Only this beginning is compared, so the measured amounts may change.
    const std::string fault =
        "box [zh-Hans] UIRoot_uipkg/Camera/UIParent/MessageBoxUI/button/Label \"Much too long\": "
        "text runs";
    EXPECT_NE(err.str().find(fault), std::string::npos) << err.str();
    // The second check finds the same fault in an unchanged scene. Its name would show up here if
    // the fault were reported again.
    EXPECT_EQ(err.str().find("box-again"), std::string::npos) << "told once, in its first state";
    EXPECT_NE(err.str().find("t.txt:3: no golden pictures for shot"), std::string::npos);
    EXPECT_NE(out.str().find("still here"), std::string::npos) << "the script goes on";
}

TEST_F(ScriptRunnerTest, BadLinesAreAllReportedWithFileAndLine) {
    std::string error;
    EXPECT_FALSE(
        ScriptRunner::Parse("# comment\nwait\nfly away\nframes -2\nexpect-active a 2\n"
                            "tap 1\nclick a b\nwait x\n\f\v\ntap 1e39 0\nframes 1e300\n",
                            "s.txt", error));
    // The errors are joined by line breaks, with none after the last one.
    EXPECT_EQ(error,
              "s.txt:2: wait takes 1 argument(s), got 0\n"
              "s.txt:3: unknown command \"fly\"\n"
              "s.txt:4: \"-2\" is not a usable number\n"
              "s.txt:5: expect-active wants 0 or 1, got \"2\"\n"
              "s.txt:6: tap takes 2 argument(s), got 1\n"
              "s.txt:7: click takes 1 argument(s), got 2\n"
              "s.txt:8: \"x\" is not a usable number\n"
              "s.txt:10: \"1e39\" is not a usable number\n"
              "s.txt:11: \"1e300\" is not a usable number");
}

// A path may start at a panel under UIParent, at one under UITips, or at a scene root. Inactive
// nodes such as ButtonOK are found as well, which expect-active needs in order to check for 0.
TEST_F(ScriptRunnerTest, PathsResolveUnderThePanelParentTheTipParentOrAScene) {
    struct Case {
        const char* path;
        const char* found;
    };
    for (const Case& c :
         {Case{"MessageBoxUI/infoLabel", "infoLabel"}, Case{"GMUI", "GMUI"},
          Case{"UIRoot_uipkg/Camera/UITips", "UITips"}, Case{"MessageBoxUI/ButtonOK", "ButtonOK"},
          Case{"AppMain", "AppMain"}, Case{"Nothing/here", nullptr}, Case{"", nullptr}}) {
        eng::Node* node = ScriptRunner::Resolve(world, c.path);
        EXPECT_EQ(node ? node->Name() : std::string("<none>"), c.found ? c.found : "<none>")
            << c.path;
    }
}

TEST_F(ScriptRunnerTest, ChecksThatHoldLetTheScriptGoOnToItsEnd) {
    EXPECT_EQ(RunScript("expect-text MessageBoxUI/infoLabel Hello there\n"
                        "expect-active MessageBoxUI/ButtonOK 0\n"
                        "expect-active GMUI 1\n"
                        "click MessageBoxUI/infoLabel\n"
                        "press MessageBoxUI 1.5\n"
                        "tap 10 -20\n"
                        "key Escape\n"
                        "screenshot a.png\n"
                        "echo  all   good \n"),
              0);
    // A click reaches the host as a press of 0 seconds. The expect and echo lines ask nothing of
    // the host and so leave no entry.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"press infoLabel 0.0", "press MessageBoxUI 1.5",
                                                    "tap 10 -20", "key Escape", "shot a.png"}));
    // The script has no quit line: reaching its end without a failure quits with 0.
    EXPECT_EQ(host.quits, std::vector<int>{0});
    // Echo drops the blanks around its text but keeps those inside it, so "  all   good " prints
    // as "all   good".
    EXPECT_EQ(out.str(), "tap 10 -20: nothing\nall   good\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptRunnerTest, AFailedCheckPrintsTheLineAndWhatWasFoundAndEndsWithOne) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{
                 "echo a\nexpect-text MessageBoxUI/infoLabel Bye\necho b\n",
                 "t.txt:2: expect-text MessageBoxUI/infoLabel Bye\n  found text \"Hello there\"\n"},
             Case{"expect-active MessageBoxUI/ButtonOK 1\n",
                  "t.txt:1: expect-active MessageBoxUI/ButtonOK 1\n  found inactive\n"},
             Case{"click Missing/Node\n",
                  "t.txt:1: click Missing/Node\n  no node at \"Missing/Node\"\n"},
             Case{"click MessageBoxUI/ButtonOK\n",
                  "t.txt:1: click MessageBoxUI/ButtonOK\n  \"MessageBoxUI/ButtonOK\" cannot be "
                  "pressed (inactive or disabled)\n"},
             Case{"expect-text GMUI x\n", "t.txt:1: expect-text GMUI x\n  \"GMUI\" has no label\n"},
             Case{"screenshot fail.png\n", "t.txt:1: screenshot fail.png\n  disk full\n"},
         }) {
        // The cases share one fixture, so the streams and the quit list are emptied before each
        // run. The host's calls are not compared here and may pile up.
        err.str("");
        out.str("");
        host.quits.clear();
        EXPECT_EQ(RunScript(c.script), 1) << c.script;
        // An error repeats the script line after its file and line number, then gives the cause on
        // an indented second line.
        EXPECT_EQ(err.str(), c.error);
        EXPECT_EQ(host.quits, std::vector<int>{1});
        EXPECT_EQ(out.str().find("b\n"), std::string::npos) << "nothing runs after a failure";
    }
}

TEST_F(ScriptRunnerTest, WaitsCountFramesAndSeconds) {
    EXPECT_EQ(RunScript("frames 3\nwait 0.5\nquit\necho never\n"), 0);
    // 3 frames waited, then 5 frames of 0.1 s, then the quit in the frame the wait ended.
    EXPECT_EQ(framesRun, 9);
    // Quit ends the script at once, so the echo after it prints nothing.
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptRunnerTest, ConsoleCommandsAnswerOnTheOutput) {
    // The handler receives only the words after the command name: "gm ping a b" passes two, which
    // gives "pong 2".
    game::ConsoleCommands::Register(
        {"ping", "ping", "answers",
         [](const std::vector<std::string>& a) { return "pong " + std::to_string(a.size()); }});
    // An unknown console command is answered on the output like any other and does not fail the
    // script, so the exit code stays 0.
    EXPECT_EQ(RunScript("gm ping a b\ngm nope\n"), 0);
    EXPECT_EQ(out.str(), "pong 2\nunknown command \"nope\"; type help for the list\n");
}

TEST_F(ScriptRunnerTest, DumpShowsActiveFlagsAndLabelTexts) {
    EXPECT_EQ(RunScript("dump MessageBoxUI\n"), 0);
    // Each level below the dumped node is indented by two more spaces. Inactive nodes are listed
    // and marked, not left out.
    EXPECT_EQ(out.str(), "MessageBoxUI\n  infoLabel \"Hello there\"\n  ButtonOK [inactive]\n");
}

namespace script_files {

namespace fs = std::filesystem;

// A fresh folder for script files, removed at the end.
class ScriptFileTest : public ::testing::Test {
  protected:
    ScriptFileTest() {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("tc-script-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~ScriptFileTest() override { fs::remove_all(folder); }

    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of its
    // statement, so the file is complete before the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    fs::path folder;
};

TEST_F(ScriptFileTest, FoldersMissingFilesAndUnreadableFilesAreRefusedByName) {
    struct Case {
        fs::path file;
        std::string error;
    };
    fs::create_directories(folder / "scripts");
    const fs::path locked = Write("locked.script", "wait 1\n");
    // Only the file loses its permissions. The folder stays writable, so the destructor can still
    // delete the locked file.
    fs::permissions(locked, fs::perms::none);
    std::vector<Case> cases = {
        {folder / "scripts", (folder / "scripts").string() + ": is a folder, not a script"},
        {folder / "missing.script", (folder / "missing.script").string() +
                                        ": cannot read the script: No such file or directory"},
    };
    // Permissions do not bind the superuser.
    if (::geteuid() != 0)
        cases.push_back({locked, locked.string() + ": cannot read the script: Permission denied"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::Load(c.file, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptFileTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    std::string error;
    // The w of "wait" ends the last hex escape. A command starting with a letter from a to f, such
    // as echo, would be read as part of the escape and needs a split string.
    auto script =
        ScriptRunner::Load(Write("bom.script", "\xEF\xBB\xBFwait 0.5\nframes 2\n"), error);
    ASSERT_TRUE(script) << error;
    // A mark anywhere else is still an unknown command.
    EXPECT_FALSE(ScriptRunner::Load(Write("late.script", "wait 1\n\xEF\xBB\xBFwait 1\n"), error));
    EXPECT_NE(error.find(":2: unknown command"), std::string::npos) << error;
}

TEST_F(ScriptFileTest, AScriptCutOffNamesTheLineItWasOn) {
    std::string error;
    auto script = ScriptRunner::Parse("# start\nframes 1\nwait 100\necho done\n", "cut.txt", error);
    ASSERT_TRUE(script) << error;
    // This fixture has no world of its own. An empty one is enough, since neither frames nor wait
    // looks up a node.
    eng::World world;
    FakeHost host;
    std::ostringstream out, err;
    for (int frame = 0; frame < 5; ++frame) {
        world.Step(0.1f);
        script->Tick(world, host, out, err);
    }
    EXPECT_FALSE(script->Finished());
    // After five frames of 0.1 s, frames 1 is done and wait 100 is under way. The comment line
    // counts towards line number 3 but not towards the three commands, of which wait and echo
    // remain.
    EXPECT_EQ(script->UnfinishedReport(),
              "cut.txt:3: wait 100\n  the run ended before this line finished (2 of 3 commands "
              "not done)");
}

}  // namespace script_files
}  // namespace
