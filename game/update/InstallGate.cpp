/*
 * Decides which names an update may write below the data folder, and reads and writes such files.
 * WhyNotInstallable judges a name as text for one route, while LinkOnPath looks at the disk, and
 * ReadUpdateFile and WriteUpdateFile call it before they touch a file inside the data folder.
 * Neither of those two runs the name check, so a caller that takes a name from a list must do so
 * before it builds a path from it. The functions that return a reason use "" for permission.
 */
#include "game/update/InstallGate.h"

#include "engine/core/AtomicFile.h"
#include "game/resources/FilePath.h"
#include "game/update/SafeName.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

namespace game {
namespace fs = std::filesystem;
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 0x7f would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Lower-case stems of the data folder's own files; a name starting with one is theirs.
constexpr std::string_view kReservedStems[] = {
    "battledata",
    "settings.txt",
    "tencards.log",
    "tencards.lock",
    "analytics.jsonl",
    "history.dat",
    "videos.dat",
    "daily.dat",
    "run.dat",
    "version/resourcedata.bytes",
    "version/clientresversion.txt",
    "restxt/md5_list.txt",
    "resource.zip",
};

constexpr std::string_view kTableFolder = "restxt/";

// "12.zip": a version archive the update itself keeps between steps.
bool IsVersionArchiveName(std::string_view lower) {
    // A bare ".zip" is excluded by its size, because all_of is true for the empty stem it would
    // leave. "3-12.zip" matches, "a12.zip" does not.
    if (!lower.ends_with(".zip") || lower.size() == 4)
        return false;
    const std::string_view stem = lower.substr(0, lower.size() - 4);
    return std::all_of(stem.begin(), stem.end(),
                       [](unsigned char c) { return std::isdigit(c) || c == '-'; });
}

std::string TableList() {
    std::string names;
    for (const std::string& name : GameTableFiles())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

std::string DataFolder() {
    return FilePath::GetDataFilePath("", false);
}

// The part of `path` below the data folder, or nothing when it lies elsewhere.
std::optional<std::string> InsideDataFolder(const std::string& path) {
    // The comparison is on text, so `path` has to be built from the same root string. The root
    // itself counts as elsewhere, since it names no file.
    const std::string root = DataFolder();
    if (!path.starts_with(root) || path.size() == root.size())
        return std::nullopt;
    return path.substr(root.size());
}

}  // namespace

const std::vector<std::string>& GameTableFiles() {
    static const std::vector<std::string> names = {
        "HeroConfig_txtpkg.bytes", "SceneConfig_txtpkg.bytes", "LanguageConfig_txtpkg.bytes"};
    return names;
}

std::string WhyNotInstallable(std::string_view name, EUpdateRoute route) {
    if (std::string why = WhyUnsafeName(name); !why.empty())
        return why;
    if (route == EUpdateRoute::Tables) {
        const auto& tables = GameTableFiles();
        // Compared before lowering: on this route the spelling must be exact, so
        // "heroconfig_txtpkg.bytes" is refused.
        if (std::find(tables.begin(), tables.end(), name) == tables.end())
            return "not a game table (the table list holds only " + TableList() + ")";
        return "";
    }
    for (const fs::path& part : fs::path(name)) {
        if (part.string().starts_with('.'))
            return "a hidden name, kept for the game's temporary files";
    }
    const std::string lower = Lower(name);
    // This exemption has to come before the loop over the reserved stems, which would refuse the
    // name. It covers the exact name only, so a copy with a suffix is still refused.
    if (route == EUpdateRoute::ShippedArchive && lower == "version/resourcedata.bytes")
        return "";
    for (std::string_view stem : kReservedStems) {
        if (lower.starts_with(stem))
            return "a file of the player or the game that no update may write";
    }
    if (IsVersionArchiveName(lower))
        return "a file of the player or the game that no update may write";
    // The second test catches "restxt" without a slash, which would put a file where the table
    // folder belongs.
    if (lower.starts_with(kTableFolder) || lower + "/" == kTableFolder)
        return "game tables come only through the table list, where they are checked";
    return "";
}

std::string LinkOnPath(const fs::path& root, std::string_view relative) {
    fs::path at = root;
    std::error_code ec;
    // Goes down from `root`, which is not tested itself, one part at a time. symlink_status
    // describes the link instead of its target, and the first part that does not exist ends the
    // walk, as nothing can lie below it.
    for (const fs::path& part : fs::path(relative)) {
        at /= part;
        const fs::file_status status = fs::symlink_status(at, ec);
        if (ec || !fs::exists(status))
            return "";
        if (fs::is_symlink(status))
            return at.string() + " is a symbolic link";
    }
    return "";
}

bool ReadUpdateFile(const std::string& path, std::string& out, std::string& error) {
    if (const auto relative = InsideDataFolder(path)) {
        if (std::string link = LinkOnPath(DataFolder(), *relative); !link.empty()) {
            error = "refused to read " + path + ": " + link;
            return false;
        }
    }
    std::string why;
    if (!eng::ReadWholeFile(path, out, &why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    return true;
}

bool WriteUpdateFile(const std::string& path, std::string_view bytes, std::string& error) {
    const auto relative = InsideDataFolder(path);
    if (!relative) {
        error = "refused to write " + path + ": it lies outside the data folder";
        return false;
    }
    // Tested before the folders are made, so that create_directories does not build them through a
    // link.
    if (std::string link = LinkOnPath(DataFolder(), *relative); !link.empty()) {
        error = "refused to write " + path + ": " + link;
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The folders just made may not be links either.
    if (std::string link = LinkOnPath(DataFolder(), *relative); !link.empty()) {
        error = "refused to write " + path + ": " + link;
        return false;
    }
    std::string why;
    if (!eng::WriteFileAtomically(path, bytes, &why)) {
        error = why;
        return false;
    }
    return true;
}

}  // namespace game
