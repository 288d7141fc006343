/*
 * Reads a text script, checks it as a whole, then plays it against the running game from tick to
 * tick. Load hands the file's text to Parse, which builds the ScriptLine records and refuses the
 * script if a line is wrong, so RunLine can index arguments and convert numbers without checking
 * again. Tick calls RunLine from next_ onwards: true moves to the next line, false means the line
 * waits or the script has stopped. The wait counters keep their progress between ticks, and
 * exitCode_ gathers the result that Quit passes to the host.
 */
#include "game/script/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutCheck.h"
#include "game/console/ConsoleCommands.h"
#include "game/console/GMUI.h"
#include "game/tables/Language.h"
#include "game/tables/LanguageList.h"

namespace game {
namespace {

// Words each command takes: the fewest and the most (-1: any number).
struct Arity {
    int min;
    int max;
};

// Parse accepts just the names in this table, and RunLine needs a branch for each one. Its last,
// untested branch is quit, so a name added here without a branch there would end the script.
const std::map<std::string, Arity>& Commands() {
    static const std::map<std::string, Arity> commands = {
        {"wait", {1, 1}},       {"frames", {1, 1}},       {"click", {1, 1}},
        {"tap", {2, 2}},        {"press", {2, 2}},        {"key", {1, 1}},
        {"gm", {1, -1}},        {"expect-text", {1, -1}}, {"expect-active", {2, 2}},
        {"screenshot", {1, 1}}, {"dump", {0, 1}},         {"echo", {0, -1}},
        {"quit", {0, 0}},       {"check-layout", {1, 1}}, {"golden", {1, 1}},
    };
    return commands;
}

std::string Trim(const std::string& text) {
    // The same blanks the word splitter skips, so a line of blanks has no words.
    constexpr const char* kBlanks = " \t\r\f\v";
    const auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string::npos)
        return "";
    const auto end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

// The text after the first `words` words of `line`.
std::string After(const std::string& line, int words) {
    // Steps over blanks, then over a word, once per counted word. For "gm add  5" and one word,
    // `at` stops at 2 and the result is "add  5", with the inner blanks kept, which joining the
    // split words would lose. A line that ends with the last counted word gives an empty text.
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return "";
    }
    return Trim(line.substr(at));
}

// Script numbers are seconds, frame counts and design coordinates; far larger values are typos
// and would not survive the conversions the commands make.
constexpr double kLargestScriptNumber = 1e6;

// The code of the language the interface shows now ("en", "zh-Hans").
std::string LanguageCode() {
    for (const LanguageInfo& info : kLanguages) {
        if (info.number == Language::Type)
            return std::string(info.code);
    }
    // A language number missing from the list still gives a usable tag for the reports: the number
    // itself.
    return std::to_string(Language::Type);
}

// A text on one line of a report.
std::string OneLine(std::string text) {
    // The search resumes at the replaced spot; the backslash and letter put there hold no line
    // break, so the loop moves on and ends.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "\\n");
    return text;
}

bool ParseNumber(const std::string& word, double& out) {
    std::istringstream in(word);
    in >> out;
    // The eof test demands that the whole word was read: "5" passes, while "5s" leaves the "s"
    // behind and is refused. The limit applies to both signs, so 1e6 passes and 2e6 does not.
    return in && in.eof() && std::isfinite(out) && std::fabs(out) <= kLargestScriptNumber;
}

// Writes the node before its children, two blanks deeper per level, so the indentation alone shows
// the tree. The flag is the node's own: a child of an inactive parent is not marked unless it is
// switched off itself.
void DumpInto(const eng::Node& node, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.Name() +
           (node.ActiveSelf() ? "" : " [inactive]");
    if (const auto* label = node.GetComponent<eng::Label>())
        out += " \"" + label->Text() + "\"";
    out += "\n";
    for (int i = 0; i < node.ChildCount(); ++i)
        DumpInto(*node.Child(i), depth + 1, out);
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::filesystem::path& file,
                                               std::string& error) {
    std::error_code ec;
    // Asked first because on some platforms a folder opens as a file stream and fails only when
    // read. With the error code the query does not throw, and a missing file falls through to the
    // open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the script: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": cannot read the script: " + std::strerror(errno);
        return std::nullopt;
    }
    return Parse(text.str(), file.string(), error);
}

std::string ScriptRunner::UnfinishedReport() const {
    if (finished_ || next_ >= lines_.size())
        return source_ + ": the run ended before the script finished";
    // next_ still points at the line that was waiting, so that line counts as not done: with 10
    // commands and next_ at 7 the report says 3 of 10.
    const ScriptLine& line = lines_[next_];
    return source_ + ":" + std::to_string(line.number) + ": " + line.text +
           "\n  the run ended before this line finished (" + std::to_string(lines_.size() - next_) +
           " of " + std::to_string(lines_.size()) + " commands not done)";
}

// Collects the problems of all lines before giving up, so one run shows them together. A script
// without commands is valid; the first Tick then ends it with exit code 0.
std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& source,
                                                std::string& error) {
    std::vector<ScriptLine> lines;
    // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                           : text);
    int number = 0;
    std::string problems;
    for (std::string raw; std::getline(in, raw);) {
        // Counts blank and comment lines too, so that reports match the line numbers an editor
        // shows.
        ++number;
        const std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        ScriptLine line;
        line.number = number;
        line.text = trimmed;
        std::vector<std::string> words = ConsoleCommands::SplitWords(trimmed);
        if (words.empty())
            continue;
        line.command = words[0];
        line.args.assign(words.begin() + 1, words.end());
        // For expect-text the path is skipped as well, leaving just the wanted text. A line with a
        // path alone leaves it empty, which asks for an empty label.
        line.rest = After(trimmed, line.command == "expect-text" ? 2 : 1);
        const std::string where = source + ":" + std::to_string(number) + ": ";
        auto it = Commands().find(line.command);
        if (it == Commands().end()) {
            problems += where + "unknown command \"" + line.command + "\"\n";
            continue;
        }
        const int count = static_cast<int>(line.args.size());
        // Has to precede the checks below, which read arguments by position; a wrong count skips
        // them through the continue.
        if (count < it->second.min || (it->second.max >= 0 && count > it->second.max)) {
            problems +=
                where + line.command + " takes " +
                (it->second.min == it->second.max ? std::to_string(it->second.min)
                                                  : std::to_string(it->second.min) + " or more") +
                " argument(s), got " + std::to_string(count) + "\n";
            continue;
        }
        double number_arg = 0.0;
        const bool numeric = line.command == "wait" || line.command == "frames" ||
                             line.command == "tap" || line.command == "press";
        if (numeric) {
            // The first argument of press is a node path; its number is the second.
            const std::size_t first = line.command == "press" ? 1 : 0;
            for (std::size_t i = first; i < line.args.size(); ++i) {
                // Negative values are refused for times and frame counts, since the wait counters
                // use negative numbers for "no wait running". A tap may have negative coordinates.
                if (!ParseNumber(line.args[i], number_arg) ||
                    (line.command != "tap" && number_arg < 0)) {
                    problems += where + "\"" + line.args[i] + "\" is not a usable number\n";
                }
            }
        }
        if (line.command == "expect-active" && line.args[1] != "0" && line.args[1] != "1")
            problems += where + "expect-active wants 0 or 1, got \"" + line.args[1] + "\"\n";
        lines.push_back(std::move(line));
    }
    if (!problems.empty()) {
        // Drops the line break after the last problem; the caller adds its own.
        problems.pop_back();
        error = problems;
        return std::nullopt;
    }
    return ScriptRunner(std::move(lines), source);
}

std::string ScriptHost::Console(const std::string& line) {
    // With the console on screen the answer shows there too, as if typed.
    GMUI& console = GMUI::Instance();
    return console.IsShown() ? console.Submit(line) : ConsoleCommands::Execute(line);
}

eng::Node* ScriptRunner::Resolve(const eng::World& world, const std::string& path) {
    if (path.empty())
        return nullptr;
    // Open panels come before tips, and both before the scene roots, so a short path such as
    // "MainUI/x" finds the panel first. A base that is not active is passed over.
    for (const char* base : {"UIRoot_uipkg/Camera/UIParent", "UIRoot_uipkg/Camera/UITips"}) {
        if (eng::Node* parent = world.FindActive(base)) {
            if (eng::Node* found = parent->Find(path))
                return found;
        }
    }
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (eng::Node* root : world.Roots()) {
        // Several roots may share a name: when the rest of the path is not under one of them, the
        // search goes on to the next.
        if (root->Name() != rootName)
            continue;
        if (slash == std::string::npos)
            return root;
        if (eng::Node* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::string ScriptRunner::Dump(const eng::Node& node) {
    std::string out;
    DumpInto(node, 0, out);
    return out;
}

std::string ScriptRunner::DumpWorld(const eng::World& world) {
    std::string out;
    for (const eng::Node* root : world.Roots())
        DumpInto(*root, 0, out);
    return out;
}

void ScriptRunner::Tick(eng::World& world, ScriptHost& host, std::ostream& out, std::ostream& err) {
    // Lines that need no waiting run one after another within the same tick. After a false, next_
    // stays put: a waiting line is run again next tick, and a failed or quit line has set
    // finished_, which keeps later ticks idle.
    while (!finished_ && next_ < lines_.size()) {
        if (!RunLine(lines_[next_], world, host, out, err))
            return;
        ++next_;
    }
    // Reached when the lines run out without a quit. Setting finished_ keeps Quit from being
    // called again on later ticks, and exitCode_ is 1 here if a check reported something on the
    // way.
    if (!finished_) {
        finished_ = true;
        host.Quit(exitCode_);
    }
}

// Ends the script at once: with finished_ set, Tick runs no further line. Callers must return
// false afterwards, or next_ would move past the failed line.
void ScriptRunner::Fail(const ScriptLine& line, const std::string& found, ScriptHost& host,
                        std::ostream& err) {
    err << source_ << ":" << line.number << ": " << line.text << "\n  " << found << "\n";
    finished_ = true;
    exitCode_ = 1;
    host.Quit(1);
}

bool ScriptRunner::RunLine(const ScriptLine& line, eng::World& world, ScriptHost& host,
                           std::ostream& out, std::ostream& err) {
    const std::string& c = line.command;
    if (c == "wait") {
        // A negative counter means this is the line's first call. That call only loads the time;
        // `wait 0` puts the counter back to -1 and lets the script go on in the same tick.
        if (waitSeconds_ < 0.0) {
            waitSeconds_ = std::stod(line.args[0]);
            return waitSeconds_ <= 0.0 ? (waitSeconds_ = -1.0, true) : false;
        }
        waitSeconds_ -= eng::Time::UnscaledDeltaTime();
        // The small tolerance keeps a rounding remainder from costing an extra frame. With frames
        // of 0.02 s, `wait 0.05` leaves 0.03, then 0.01, then -0.01, and so ends on the third call
        // after the first.
        if (waitSeconds_ > 1e-6)
            return false;
        waitSeconds_ = -1.0;
        return true;
    }
    if (c == "frames") {
        if (waitFrames_ < 0)
            waitFrames_ = std::lround(std::stod(line.args[0]));
        // `frames 2` returns false twice and true on the third call, so the next command runs two
        // ticks later. `frames 0` goes straight on. Fractions are rounded first: 1.5 counts as 2.
        if (waitFrames_ > 0) {
            --waitFrames_;
            return false;
        }
        waitFrames_ = -1;
        return true;
    }
    if (c == "click" || c == "press") {
        eng::Node* node = Resolve(world, line.args[0]);
        if (!node) {
            Fail(line, "no node at \"" + line.args[0] + "\"", host, err);
            return false;
        }
        const double seconds = c == "press" ? std::stod(line.args[1]) : 0.0;
        // The line is done once the host accepts the press; nothing here waits for the hold to
        // end, so a script that depends on the release needs a wait after it.
        if (!host.Press(node, seconds)) {
            Fail(line, "\"" + line.args[0] + "\" cannot be pressed (inactive or disabled)", host,
                 err);
            return false;
        }
        return true;
    }
    if (c == "tap") {
        // Hitting nothing is no failure; the printed path tells what was hit.
        eng::Node* hit = host.Tap(std::stof(line.args[0]), std::stof(line.args[1]));
        out << "tap " << line.args[0] << " " << line.args[1] << ": "
            << (hit ? hit->Path() : std::string("nothing")) << "\n";
        return true;
    }
    if (c == "key") {
        host.Key(line.args[0]);
        return true;
    }
    if (c == "gm") {
        out << host.Console(line.rest) << "\n";
        return true;
    }
    if (c == "expect-text") {
        eng::Node* node = Resolve(world, line.args[0]);
        if (!node) {
            Fail(line, "no node at \"" + line.args[0] + "\"", host, err);
            return false;
        }
        const auto* label = node->GetComponent<eng::Label>();
        if (!label) {
            Fail(line, "\"" + line.args[0] + "\" has no label", host, err);
            return false;
        }
        // Compares the whole text exactly, inner blanks included. Parse has trimmed the ends of
        // `rest`, so a label with blanks at its ends does not match. Whether the node is visible
        // plays no part.
        if (label->Text() != line.rest) {
            Fail(line, "found text \"" + label->Text() + "\"", host, err);
            return false;
        }
        return true;
    }
    if (c == "expect-active") {
        eng::Node* node = Resolve(world, line.args[0]);
        const bool want = line.args[1] == "1";
        // A missing node counts as inactive, so expecting 0 passes for a panel that does not
        // exist, while expecting 1 fails with "no node". Inactive parents count too, unlike in the
        // dump.
        const bool active = node && node->ActiveInHierarchy();
        if (active != want) {
            Fail(line,
                 node ? std::string("found ") + (active ? "active" : "inactive")
                      : "no node at \"" + line.args[0] + "\"",
                 host, err);
            return false;
        }
        return true;
    }
    if (c == "screenshot") {
        std::string error;
        if (!host.Screenshot(line.args[0], error)) {
            Fail(line, error, host, err);
            return false;
        }
        return true;
    }
    if (c == "dump") {
        if (line.args.empty()) {
            out << DumpWorld(world);
            return true;
        }
        eng::Node* node = Resolve(world, line.args[0]);
        if (!node) {
            Fail(line, "no node at \"" + line.args[0] + "\"", host, err);
            return false;
        }
        out << Dump(*node);
        return true;
    }
    if (c == "check-layout") {
        const std::string language = LanguageCode();
        const std::string where = line.args[0] + " [" + language + "] ";
        for (const eng::LayoutFault& fault : eng::CheckLayout(world)) {
            // A screen left open under the next one would repeat its faults in every state.
            if (!reported_
                     .insert(language + '\n' + fault.widget + '\n' + fault.text + '\n' +
                             fault.problem)
                     .second)
                continue;
            err << where << fault.widget;
            if (!fault.text.empty())
                err << " \"" << OneLine(fault.text) << "\"";
            err << ": " << fault.problem << "\n";
            ++faults_;
            exitCode_ = 1;
        }
        return true;
    }
    if (c == "golden") {
        std::string message;
        // Does not go through Fail, so later pictures are still compared; the exit code of 1
        // reaches the host when the script ends.
        if (!host.MatchGolden(line.args[0], message)) {
            err << source_ << ":" << line.number << ": " << message << "\n";
            ++faults_;
            exitCode_ = 1;
        }
        return true;
    }
    if (c == "echo") {
        // Whatever drives the game through a pipe sees the line when it is reached.
        out << line.rest << std::endl;
        return true;
    }
    // quit
    finished_ = true;
    // Passes on exit code 1 if an earlier layout or picture check reported something, otherwise 0.
    // Returning false stops Tick's loop, so lines after quit do not run.
    host.Quit(exitCode_);
    return false;
}

}  // namespace game
