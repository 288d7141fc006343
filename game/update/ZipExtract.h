#pragma once

#include "game/update/InstallGate.h"
#include "game/update/UpdateLimits.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace game {

// Extracts the zip archive `archive` into `folder`, all or nothing: every entry is checked
// first (a name the install gate lets an archive write, regular file or folder, not encrypted,
// within the entry count, the total unpacked size and the packing ratio of `limits`), then unpacked
// into a temporary folder inside `folder` with its checksum verified, and only then moved into
// place. Gives the names of the files installed, in archive order. Throws std::runtime_error naming
// the archive and the entry at fault; `folder` is then untouched. `stop`, when set, cancels.
std::vector<std::string> ExtractZip(const std::string& archive, const std::string& folder,
                                    const UpdateLimits& limits,
                                    EUpdateRoute route = EUpdateRoute::Archive,
                                    const std::function<void(float)>& progress = {},
                                    const std::atomic<bool>* stop = nullptr);

}  // namespace game
