#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/update/InstallGate.h"
#include "game/update/ListedFile.h"
#include "game/update/SafeName.h"
#include "game/update/UpdateJournal.h"
#include "game/update/VersionList.h"

namespace {

bool HasEdgeBlank(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    return !text.empty() && (blanks.find(text.front()) != std::string_view::npos ||
                             blanks.find(text.back()) != std::string_view::npos);
}

// A ".." part would let a listed name climb out of the server folder it is fetched from.
bool HasDotDotPart(std::string_view url) {
    std::size_t start = 0;
    while (start <= url.size()) {
        const std::size_t end = std::min(url.find('/', start), url.size());
        if (url.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Reads one input as an update server's version list. What must hold: no crash; a list written
// back from what was read reads the same again (for names and checksums without blanks at
// their ends, which a list cannot keep); every name accepted for download is a safe name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::VersionMap read = game::ReadVersionMap(text);

    bool roundTrips = true;
    for (const auto& [name, md5] : read)
        roundTrips = roundTrips && !HasEdgeBlank(name) && !HasEdgeBlank(md5);
    if (roundTrips && game::ReadVersionMap(game::FormatVersionList(read)) != read)
        __builtin_trap();

    game::UpdateJournal journal;
    for (const auto& [name, md5] : read) {
        for (const game::EUpdateRoute route :
             {game::EUpdateRoute::Tables, game::EUpdateRoute::ResourceList}) {
            const bool accepted = game::AcceptListedFile(name, md5, route, journal);
            if (accepted && (!game::WhyUnsafeName(name).empty() || !game::IsMd5Text(md5) ||
                             !game::WhyNotInstallable(name, route).empty()))
                __builtin_trap();
            if (accepted && HasDotDotPart(game::ListedFileUrl("http://u", name)))
                __builtin_trap();
        }
    }
    return 0;
}
