#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/tablec/SourceText.h"

namespace tablec {

// Reads the *.txt files of `dir` in name order, leaving out the folder's CMakeLists.txt
// (a build file, not a source). Gives a message when the folder or a file cannot be read.
std::optional<std::string> ReadSourceFolder(const std::string& dir, std::vector<SourceFile>& files);

}  // namespace tablec
