/*
 * Loads a folder's text files in two passes, first collecting and sorting the matching paths, then
 * reading each file whole and appending it to the caller's list.
 */
#include "tools/tablec/SourceFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tablec {

std::optional<std::string> ReadSourceFolder(const std::string& dir,
                                            std::vector<SourceFile>& files) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (it->is_regular_file() && path.extension() == ".txt" &&
            path.filename() != "CMakeLists.txt") {
            paths.push_back(path);
        }
    }
    if (error) {
        return dir + ": cannot read the folder: " + error.message();
    }
    // Directory iteration has no specified order, so sorting keeps the order of sources and
    // messages the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file sets the fail bit on text, not on in, so it still loads as an empty
        // source.
        if (!in) {
            return path.string() + ": cannot read the file";
        }
        files.push_back(SourceFile{path.string(), text.str()});
    }
    return std::nullopt;
}

}  // namespace tablec
