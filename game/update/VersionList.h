#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Name to MD5 text, as a version list holds it.
using VersionMap = std::map<std::string, std::string>;

// The entries of a version list "name:md5#name:md5": split at "#", each entry split at ":".
// Blanks and line breaks around an entry and empty entries are dropped; an entry keeps all its
// fields, so callers can tell entries of two fields from others.
std::vector<std::vector<std::string>> SplitVersionList(std::string_view text);

// "name:md5#name:md5" with no "#" after the last entry.
std::string FormatVersionList(const VersionMap& entries);

// The entries of two or more fields, name to second field; a later entry of a name wins.
VersionMap ReadVersionMap(std::string_view text);

}  // namespace game
