/*
 * Splits each word at its first '=': "a=b=c" gives key "a" and value "b=c", "a=" an empty value,
 * and "=a" is refused.
 */
#include "game/player/KeyValueWords.h"

namespace game {

bool ReadKeyValueWords(std::istream& words, KeyValueFields& fields, std::string& problem) {
    std::string word;
    while (words >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            problem = "\"" + word + "\" is not a key=value pair";
            return false;
        }
        fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return true;
}

}  // namespace game
