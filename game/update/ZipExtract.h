#pragma once

#include "game/update/InstallGate.h"
#include "game/update/UpdateLimits.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// ExtractZip a few entries at a time, so a frame-driven caller never stalls a frame for the
// whole archive. The constructor opens the archive and checks every entry and its place (it
// throws as ExtractZip does); each Step unpacks entries into the staging folder until about
// `budget` more bytes are out, and the last step moves them all into place. Destroying it before
// the end installs nothing.
class ZipExtraction {
  public:
    ZipExtraction(const std::string& archive, const std::string& folder, const UpdateLimits& limits,
                  EUpdateRoute route = EUpdateRoute::Archive);
    ~ZipExtraction();
    ZipExtraction(const ZipExtraction&) = delete;
    ZipExtraction& operator=(const ZipExtraction&) = delete;

    // True once every entry is in place. Throws std::runtime_error naming the entry at fault;
    // `folder` is then untouched.
    bool Step(std::uint64_t budget, const std::function<void(float)>& progress = {},
              const std::atomic<bool>* stop = nullptr);
    float Progress() const;
    // The names installed, in archive order, once Step has given true.
    const std::vector<std::string>& Installed() const { return installed_; }

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<std::string> installed_;
    bool finished_ = false;
};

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
