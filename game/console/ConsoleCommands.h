#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Thrown by a command whose arguments are wrong; the console answers with its usage.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One developer command: what it is called, how it is called and what it does. `run` gets the
// words after the name and gives the answer shown to the player or the script.
struct ConsoleCommand {
    std::string name;
    std::string usage;
    std::string help;
    std::function<std::string(const std::vector<std::string>& args)> run;
};

// The developer console's commands, shared by the console screen and scripts. Later parts of
// the game add their own with Register.
class ConsoleCommands {
  public:
    // Replaces a command of the same name.
    static void Register(ConsoleCommand command);
    static bool Has(const std::string& name);
    // Runs one command line and gives its answer; never throws.
    static std::string Execute(const std::string& line);
    static const std::map<std::string, ConsoleCommand>& All();
    // Forgets every command (tests).
    static void Clear();

    static std::vector<std::string> SplitWords(const std::string& line);
    // Whole number in [min, max]; UsageError otherwise.
    static int ParseInt(const std::string& word, int min, int max);
    static float ParseFloat(const std::string& word, float min, float max);
};

}  // namespace game
