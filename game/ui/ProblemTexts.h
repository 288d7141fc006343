#pragma once

#include <cstdint>
#include <string>

#include "engine/core/AtomicFile.h"

namespace game {

// Ids of the texts that tell the player about a problem.
namespace ProblemTextIds {
inline constexpr std::int32_t saveFailed = 1100;
inline constexpr std::int32_t diskFull = 1101;
inline constexpr std::int32_t noPermission = 1102;
inline constexpr std::int32_t cannotWrite = 1103;
inline constexpr std::int32_t tryAgain = 1104;
inline constexpr std::int32_t saveUnreadable = 1105;
inline constexpr std::int32_t saveRepaired = 1106;
inline constexpr std::int32_t fileBroken = 1107;
inline constexpr std::int32_t willClose = 1108;
inline constexpr std::int32_t folderUnusable = 1109;
inline constexpr std::int32_t folderInUse = 1110;
inline constexpr std::int32_t folderIsFile = 1111;
inline constexpr std::int32_t folderReadOnly = 1112;
inline constexpr std::int32_t folderCannotMake = 1113;
inline constexpr std::int32_t first = 1100;
inline constexpr std::int32_t last = 1113;
}  // namespace ProblemTextIds

// The text in the player's language; the English text when the language table lacks it (a
// broken table is one of the problems these texts report).
std::string ProblemText(std::int32_t id);

// "Your progress could not be saved." and why, then "Try again?".
std::string SaveFailedText(eng::WriteProblem problem);
std::string SaveUnreadableText();
std::string SaveRepairedText();
// Where a shipped resource lies inside the asset folder ("ResTxt/HeroConfig_txtpkg"): how
// the player's messages name a file, without the folders above it.
std::string ShippedFileName(const std::string& resourceName);
// Names the file, a path inside the game's folders, not where they lie on disk.
std::string FileBrokenText(const std::string& file, bool closing);

}  // namespace game
