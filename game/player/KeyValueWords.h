#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>

namespace game {

using KeyValueFields = std::map<std::string, std::string, std::less<>>;

// Reads "key=value" words up to the end of `words`, a later key replacing an earlier one;
// false with `problem` naming the first word that is not such a pair.
bool ReadKeyValueWords(std::istream& words, KeyValueFields& fields, std::string& problem);

}  // namespace game
