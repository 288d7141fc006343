#pragma once

#include "game/update/UpdateJournal.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Whether a file named by an update server's list may be fetched: its name must stay inside
// the data folder, must not be one of `reserved` (the lists themselves), and its MD5 must be
// 32 hexadecimal digits. A refused entry is logged as a warning naming it and noted in the
// journal.
bool AcceptListedFile(std::string_view name, std::string_view md5,
                      const std::vector<std::string>& reserved, UpdateJournal& journal);

// The URL of `name` under `base`: "base/" + the name with its path percent-encoded.
std::string ListedFileUrl(const std::string& base, const std::string& name);

}  // namespace game
