#pragma once

#include "game/update/InstallGate.h"
#include "game/update/UpdateJournal.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Whether a file named by an update server's list may be fetched: the install gate must let
// `route` write it, and its MD5 must be 32 hexadecimal digits. A refused entry is logged as a
// warning naming it and noted in the journal as refused.
bool AcceptListedFile(std::string_view name, std::string_view md5, EUpdateRoute route,
                      UpdateJournal& journal);

// The URL of `name` under `base`: "base/" + the name with its path percent-encoded.
std::string ListedFileUrl(const std::string& base, const std::string& name);

}  // namespace game
