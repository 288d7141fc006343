#pragma once

#include <string>
#include <string_view>

namespace game {

// Why `bytes` cannot serve as the game table the file `fileName` ("HeroConfig_txtpkg.bytes")
// holds, or "" when they decode, or when the file is no game table.
std::string TableFileProblem(std::string_view fileName, const std::string& bytes);

}  // namespace game
