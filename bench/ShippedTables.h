#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/tables/DataManager.h"

namespace bench_support {

// Parses the three table blobs of the built asset folder (TC_BENCH_ASSET_DIR, set by the
// benchmark's CMakeLists); false when one is missing or does not parse.
inline bool LoadShippedTables() {
    game::DataManager::ResetInstance();
    for (std::size_t i = 0; i < game::DataManager::TXT_NAME_ARRAY.size(); ++i) {
        const std::string path = std::string(TC_BENCH_ASSET_DIR) + "/ResTxt/" +
                                 std::string(game::DataManager::TXT_NAME_ARRAY[i]) + ".bytes";
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        if (!game::DataManager::Instance().ParseTable(static_cast<game::ETXT_NAME>(i), bytes))
            return false;
    }
    return true;
}

}  // namespace bench_support
