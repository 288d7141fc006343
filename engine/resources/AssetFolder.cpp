/*
 * Finds the asset folder by its place relative to the program's own file.
 */
#include "engine/resources/AssetFolder.h"

#include <system_error>

namespace eng {

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc, as outside Linux, the read fails and gives an empty path, which
    // FindAssetFolder answers with none.
    return ec ? std::filesystem::path{} : self;
}

std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& executable) {
    const auto dir = executable.parent_path();
    // /opt/game/bin/tencards gives /opt/game/bin/assets, /opt/game/share/tencards/assets and
    // /opt/game/assets.
    return {dir / "assets", dir.parent_path() / "share" / "tencards" / "assets",
            dir.parent_path() / "assets"};
}

std::optional<std::filesystem::path> FindAssetFolder(const std::filesystem::path& executable) {
    if (executable.empty())
        return std::nullopt;
    for (auto& candidate : AssetFolderCandidates(executable)) {
        std::error_code ec;
        // The error_code overload turns an unreadable candidate into false instead of an
        // exception.
        if (std::filesystem::is_directory(candidate, ec))
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

}  // namespace eng
