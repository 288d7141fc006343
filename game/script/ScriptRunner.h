#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Node;
class World;
}  // namespace eng

namespace game {

// What a script drives: the input router, the keyboard, the screenshot and the app's end.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // A press and release at a point in design units; the node hit, or null.
    virtual eng::Node* Tap(float designX, float designY) = 0;
    // Presses `node` for `seconds` (0: a click); false when it cannot be pressed.
    virtual bool Press(eng::Node* node, double seconds) = 0;
    // A key going down and up, as the keyboard would send it.
    virtual void Key(const std::string& name) = 0;
    // Writes the current frame as PNG; false with `error` set.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // Runs a console line and gives its answer.
    virtual std::string Console(const std::string& line);
    // The script is over; the app ends with `code`.
    virtual void Quit(int code) = 0;
    // Compares the current frame with the golden picture `name`; false with `message` saying
    // how it differs and where the new picture went.
    virtual bool MatchGolden(const std::string& name, std::string& message) {
        message = "no golden pictures for " + name + " in this front end";
        return false;
    }
};

// One line of a script, checked when the script is read.
struct ScriptLine {
    int number = 0;
    std::string text;
    std::string command;
    std::vector<std::string> args;
    // Everything after the command (or after the path for expect-text), as written.
    std::string rest;
};

// Runs a text script, one command a line, a step of it after each frame. A failed check or a
// missing node prints the line and what was found and ends the app with exit code 1.
// `check-layout SCREEN` and `golden NAME` report what they find and go on; the script then
// ends with exit code 1.
class ScriptRunner {
  public:
    // Reads and checks a whole script; nothing on error (`error` names file and line).
    static std::optional<ScriptRunner> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<ScriptRunner> Parse(const std::string& text, const std::string& source,
                                             std::string& error);

    // Runs lines until one waits, the script ends or a line fails.
    void Tick(eng::World& world, ScriptHost& host, std::ostream& out, std::ostream& err);
    bool Finished() const { return finished_; }
    // Layout faults and golden-picture differences found so far.
    int Faults() const { return faults_; }
    // For a script the app ended before it finished: the line it was on and what is left.
    std::string UnfinishedReport() const;
    int ExitCode() const { return exitCode_; }

    // The node at `path`: under the panel parent, under the tip parent, or from a scene root
    // (inactive nodes included); null when there is none.
    static eng::Node* Resolve(const eng::World& world, const std::string& path);
    // The subtree as indented lines: name, active flag, label text.
    static std::string Dump(const eng::Node& node);
    static std::string DumpWorld(const eng::World& world);

  private:
    ScriptRunner(std::vector<ScriptLine> lines, std::string source)
        : lines_(std::move(lines)), source_(std::move(source)) {}
    // False when the line waits (run again next frame) or failed.
    bool RunLine(const ScriptLine& line, eng::World& world, ScriptHost& host, std::ostream& out,
                 std::ostream& err);
    void Fail(const ScriptLine& line, const std::string& found, ScriptHost& host,
              std::ostream& err);

    std::vector<ScriptLine> lines_;
    std::string source_;
    std::size_t next_ = 0;
    // Seconds or frames left of the current wait.
    double waitSeconds_ = -1.0;
    long waitFrames_ = -1;
    bool finished_ = false;
    int exitCode_ = 0;
    // Checks that found something wrong but let the script go on.
    int faults_ = 0;
    std::set<std::string> reported_;
};

}  // namespace game
