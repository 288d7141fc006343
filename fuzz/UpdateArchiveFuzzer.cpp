#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "game/update/Gzip.h"
#include "game/update/InstallGate.h"
#include "game/update/SafeName.h"
#include "game/update/UpdateLimits.h"
#include "game/update/ZipExtract.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxUnpacked = std::size_t{1} << 20;

// A temporary folder for the archive and its target, removed when the fuzzer exits.
struct WorkFolderHolder {
    WorkFolderHolder() {
        std::string pattern = (fs::temp_directory_path() / "tencards-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            __builtin_trap();
        path = pattern;
    }
    ~WorkFolderHolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& WorkFolder() {
    static const WorkFolderHolder folder;
    return folder.path;
}

bool IsEmptyFolder(const fs::path& folder) {
    return fs::exists(folder) && fs::is_empty(folder);
}

// Everything below `folder` stays below it: no link leads out, no file is bigger than allowed.
bool StaysInside(const fs::path& folder, const game::UpdateLimits& limits) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            return false;
        if (entry.is_regular_file() && entry.file_size() > limits.maxFileBytes)
            return false;
    }
    return true;
}

void CheckGunzip(std::string_view bytes) {
    try {
        if (game::Gunzip(bytes, kMaxUnpacked).size() > kMaxUnpacked)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
}

void CheckZip(std::string_view bytes) {
    const fs::path archive = WorkFolder() / "input.zip";
    const fs::path target = WorkFolder() / "target";
    fs::remove_all(target);
    fs::create_directories(target);
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    game::UpdateLimits limits;
    limits.maxArchiveEntries = 64;
    limits.maxArchiveBytes = kMaxUnpacked;
    limits.maxFileBytes = kMaxUnpacked;
    try {
        for (const std::string& name : game::ExtractZip(archive.string(), target.string(), limits,
                                                        game::EUpdateRoute::Archive)) {
            if (!game::WhyNotInstallable(name, game::EUpdateRoute::Archive).empty() ||
                !fs::exists(target / name))
                __builtin_trap();
        }
        if (!StaysInside(target, limits))
            __builtin_trap();
    } catch (const std::runtime_error&) {
        // All or nothing: a refused archive leaves the folder as it was.
        if (!IsEmptyFolder(target))
            __builtin_trap();
    }
}

}  // namespace

// Feeds one input to the two unpackers an update uses. What must hold: no crash, no output past
// the limits, nothing installed that the install gate refuses, and a refused zip archive
// installs nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckGunzip(bytes);
    CheckZip(bytes);
    return 0;
}
