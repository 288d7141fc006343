#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace game {

struct UpdateCommandOptions {
    // The whole update gives up after this long.
    std::chrono::seconds limit{600};
    // Certificates to trust instead of the system's; empty for the system's.
    std::string caFile;
};

// The "--update URL" command: runs the table update and then the resource update (version
// check with its archive, then the resource list) against the update server at `serverUrl`,
// an http or https URL. Prints what it fetched, verified, installed and refused to `out` and
// what failed to `err`. The data folder must be set up first (eng::AppPaths). Gives the exit
// status: 0 when every step succeeded, 1 when one failed, 2 for an unusable URL.
int RunContentUpdate(const std::string& serverUrl, std::ostream& out, std::ostream& err,
                     const UpdateCommandOptions& options = {});

}  // namespace game
