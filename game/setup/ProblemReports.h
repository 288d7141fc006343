#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace game {

// Where the game's problem reports go: the front end's kind, the terminal and the app's end.
struct ProblemChannel {
    // Headless runs print and end at once instead of waiting for an answer on screen.
    bool headless = false;
    // One line for the terminal.
    std::function<void(const std::string& line)> print;
    // Ends the app with at least `code`.
    std::function<void(int code)> quit;
    // Records a failure for the exit status without ending the app.
    std::function<void(int code)> failLater;
};

// Connects failed saves, broken shipped files and the quit save to the player: a message box
// in their language (with a retry for a save), and on the channel a printed line and a
// non-zero exit. `assets` is the asset folder the scenes are read from.
void ConnectProblemReports(ProblemChannel channel, const std::filesystem::path& assets);
// A content update that refused or failed something, told with `text`: a printed line and a
// non-zero exit at the end; the game plays on.
void ReportUpdateProblem(const std::string& text);
// Cuts every connection made above (the session is over).
void DisconnectProblemReports();

// The line printed for a message box text: its lines joined, "tencards: " in front.
std::string TerminalLine(const std::string& boxText);

}  // namespace game
