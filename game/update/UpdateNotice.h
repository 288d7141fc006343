#pragma once

#include <cstdint>
#include <string>

namespace game {

// What a player is told, in language number `language` (1 to 14), when a content update
// refused or failed something: the text from the language table the game reads (the data
// folder's, else the shipped one), or the English text when that table cannot be read.
std::string UpdateFailureNotice(std::int32_t language);

// Text `id` in language number `language` from the language table the game reads, or
// `fallback` when that table cannot be read or lacks the text; for messages given before the
// game's tables are loaded.
std::string TextBeforeStart(std::int32_t id, std::int32_t language, const std::string& fallback);

}  // namespace game
