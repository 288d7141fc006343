#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablec {

// One source file: its path as it is shown in messages, and its whole text.
struct SourceFile {
    std::string path;
    std::string text;
};

// The file name without its folders: "content/tables/monsters.txt" gives "monsters.txt".
std::string_view FileName(std::string_view path);

// Lines of `text` without their line ends; a final line end gives no extra empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string_view Trim(std::string_view text);

// A decimal 32-bit integer with an optional sign, and nothing else.
std::optional<std::int32_t> ParseInt(std::string_view text);

}  // namespace tablec
