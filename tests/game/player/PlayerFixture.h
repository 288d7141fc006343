/*
 * Gives player tests a known starting state and plain helpers for handling save data as raw bytes.
 * Building the fixture drops the game's singletons, seeds the battle random generator and installs
 * a small entity table; destroying it drops the singletons again, so one test's player cannot
 * reach the next. The byte helpers use only the standard library, so expected file contents are
 * built without the code under test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/battle/BattleFuncion.h"
#include "game/core/GameEventMgr.h"
#include "game/player/GameData.h"
#include "tests/game/tables/DataFixture.h"
#include "tests/game/tables/TestTables.h"

namespace testing_player {

using Bytes = std::vector<std::uint8_t>;

// Little-endian i32s, as the save file holds them.
inline Bytes Ints(const std::vector<std::int32_t>& values) {
    Bytes bytes;
    for (std::int32_t v : values) {
        // Going through unsigned keeps the bit pattern of negatives: -2 becomes the bytes fe ff ff
        // ff.
        const auto bits = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return bytes;
}

inline std::vector<std::int32_t> ToInts(const Bytes& bytes) {
    std::vector<std::int32_t> values;
    // A tail shorter than four bytes is dropped, so 10 bytes give two values.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        values.push_back(static_cast<std::int32_t>(bits));
    }
    return values;
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, just like one of no length.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    // An output stream creates the file but not its folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The files in the save file's folder, by name.
inline std::vector<std::string> SaveFolderFiles() {
    std::vector<std::string> names;
    const auto folder = std::filesystem::path(game::GameData::SavePath()).parent_path();
    // Iterating over a missing folder would throw.
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting makes results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Heroes 1 to 3, skills 100 to 102 and stages 301 to 303 in the entity table, a temporary
// private data folder and fresh player data.
class PlayerFixture : public testing_tables::DataFixture {
  protected:
    PlayerFixture() {
        ResetPlayer();
        game::BattleFuncion::SetRandomSeed(1234);
        testing_tables::InstallEntities({
            testing_tables::Entity(1, {10}, {2}, 0),
            testing_tables::Entity(2, {9}, {2}, 10),
            testing_tables::Entity(3, {2'000'000'000}, {2'000'000'000}, 6),
            testing_tables::Entity(100),
            testing_tables::Entity(101),
            testing_tables::Entity(102),
            testing_tables::Entity(301),
            testing_tables::Entity(302),
            testing_tables::Entity(303),
        });
    }
    // Runs before the base fixture's destructor, so the singletons go while the base is still
    // intact.
    ~PlayerFixture() override { ResetPlayer(); }

    static void ResetPlayer() {
        game::GameData::ResetInstance();
        game::GameEventMgr::ResetInstance();
    }
    static game::GameData& Player() { return game::GameData::Instance(); }
    static std::string SavePath() { return game::GameData::SavePath(); }
};

}  // namespace testing_player
