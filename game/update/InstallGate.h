#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How a file reaches the data folder during a content update.
enum class EUpdateRoute {
    // The table list "ResTxt/md5_list.txt": the game tables, each checked before it is used.
    Tables,
    // The resource list "Version/ResourceData.bytes": single resource files.
    ResourceList,
    // The version archive an update server names.
    Archive,
    // The resource archive shipped with the app, which also brings the first resource list.
    ShippedArchive,
};

// The table files the game reads, relative to "ResTxt/".
const std::vector<std::string>& GameTableFiles();

// The one check every file an update installs passes: why the data-folder file `name` may not
// be written by `route`, or "" when it may. Refused are unsafe names, the files of the player
// and the app (the save, the settings, logs, the lock, the version records and the table list,
// with their temporary and damaged copies: any name starting with one of theirs), game tables
// outside the table route, and anything but a game table on the table route. Letter case does
// not matter, for data folders on case-blind file systems.
std::string WhyNotInstallable(std::string_view name, EUpdateRoute route);

// Why the file `relative` under `root` cannot be used without following a symbolic link
// (a folder on the way or the file itself is one), or "".
std::string LinkOnPath(const std::filesystem::path& root, std::string_view relative);

// Reading and writing data-folder files for the update without following links. `path` must
// lie inside the data folder. False, with `error` naming the file, when refused or on failure.
bool ReadUpdateFile(const std::string& path, std::string& out, std::string& error);
bool WriteUpdateFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace game
