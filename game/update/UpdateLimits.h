#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// How much an update may bring in, so a hostile update server cannot fill the memory or the
// disk. One set for the process; tests lower them.
struct UpdateLimits {
    // A version list (the table list, the resource list).
    std::size_t maxListBytes = std::size_t{1} << 20;
    std::size_t maxListEntries = 4096;
    // One unpacked file.
    std::size_t maxFileBytes = std::size_t{64} << 20;
    // Everything one update run installs.
    std::uint64_t maxRunBytes = std::uint64_t{1} << 30;
    // An archive: entries, unpacked bytes, and unpacked/packed size of one entry.
    std::size_t maxArchiveEntries = 10000;
    std::uint64_t maxArchiveBytes = std::uint64_t{1} << 30;
    std::uint64_t maxEntryRatio = 200;

    static UpdateLimits& Current();
    static void Reset();
};

}  // namespace game
