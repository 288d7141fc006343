#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

// The running program's own file, or empty when the platform does not tell.
std::filesystem::path ExecutablePath();

// Where an asset folder may lie for a program at `executable`, in the order they are tried:
// beside it (the build tree and a portable install), "../share/tencards/assets" (an install
// under a prefix), and "../assets".
std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& executable);

// The first candidate that is a folder, or none.
std::optional<std::filesystem::path> FindAssetFolder(const std::filesystem::path& executable);

}  // namespace eng
