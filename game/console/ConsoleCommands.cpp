/*
 * Keeps a process-wide table of named commands and runs one text line against it. Execute splits
 * the line at whitespace, looks up the first word and passes the rest to the command's `run`.
 * Commands call ParseInt and ParseFloat on their arguments; a UsageError thrown there unwinds to
 * Execute, which turns it into answer text with the usage line. The table takes no lock.
 */
#include "game/console/ConsoleCommands.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace game {
namespace {

// A local static is built on first call, so code that registers during static initialization finds
// a ready map.
std::map<std::string, ConsoleCommand>& Registry() {
    static std::map<std::string, ConsoleCommand> commands;
    return commands;
}

}  // namespace

void ConsoleCommands::Register(ConsoleCommand command) {
    // The key is copied out first, because the command, name included, is moved into the map.
    std::string name = command.name;
    Registry()[name] = std::move(command);
}

bool ConsoleCommands::Has(const std::string& name) {
    return Registry().count(name) != 0;
}

const std::map<std::string, ConsoleCommand>& ConsoleCommands::All() {
    return Registry();
}

void ConsoleCommands::Clear() {
    Registry().clear();
}

std::vector<std::string> ConsoleCommands::SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

int ConsoleCommands::ParseInt(const std::string& word, int min, int max) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "12x" parses as 12 but leaves ptr on the x and is refused.
    // An empty word or an int overflow sets ec.
    if (ec != std::errc() || ptr != end || value < min || value > max) {
        throw UsageError("\"" + word + "\" is not a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max));
    }
    return value;
}

float ConsoleCommands::ParseFloat(const std::string& word, float min, float max) {
    double number = 0.0;
    const bool read = eng::ParseDecimal(word, number);
    const auto value = static_cast<float>(number);
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!read || !std::isfinite(value) || value < min || value > max) {
        std::ostringstream range;
        range << min << " to " << max;
        throw UsageError("\"" + word + "\" is not a number from " + range.str());
    }
    return value;
}

std::string ConsoleCommands::Execute(const std::string& line) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty())
        return "";
    auto it = Registry().find(words[0]);
    if (it == Registry().end())
        return "unknown command \"" + words[0] + "\"; type help for the list";
    const ConsoleCommand& command = it->second;
    words.erase(words.begin());
    // UsageError is itself a std::exception, so its handler has to come first or the usage line
    // would be lost.
    try {
        return command.run(words);
    } catch (const UsageError& e) {
        return std::string(e.what()) + "\nusage: " + command.usage;
    } catch (const std::exception& e) {
        return command.name + " failed: " + e.what();
    }
}

}  // namespace game
