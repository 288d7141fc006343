#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Why `bytes` cannot serve as the game table the file `fileName` ("HeroConfig_txtpkg.bytes")
// holds, or "" when they decode, or when the file is no game table.
std::string TableFileProblem(std::string_view fileName, const std::string& bytes);

// Why the game could not run on the table files `files` (file name to bytes, one for each of
// GameTableFiles()): a table that does not decode, a rule of the table compiler broken, or an
// id the save `save` (its bytes, when there is a readable one) refers to that the tables lack.
// Each line names the table and the row; empty when the game can run on them.
std::vector<std::string> TableSetProblems(const std::map<std::string, std::string>& files,
                                          const std::optional<std::string>& save);

}  // namespace game
