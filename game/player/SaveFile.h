#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/player/EChengjiuType.h"
#include "game/player/PlayerRecords.h"

namespace game {

// Everything the save file holds, in file order.
struct SaveContents {
    std::int32_t baseRandom = 0;
    // The gold the player has (not the masked value).
    std::int32_t goldAmount = 0;
    std::vector<HeroData> heroes;
    std::vector<StageData> stages;
    std::vector<SkillData> skills;
    std::vector<std::int32_t> selectSkills;
    std::int32_t battleHeroId = 0;
    std::array<std::int32_t, kChengjiuCount> chengjiu{};
    std::int32_t teachId = 0;
    std::int32_t level = 0;
};

// The save file layout: signed 32-bit little-endian integers one after the other, lists as a
// count followed by their entries. Derived hero fields (SkillType) are not stored.
class SaveFile {
  public:
    // More entries than this in one list cannot come from a real player.
    static constexpr std::int32_t kMaxListEntries = 1000;

    static std::vector<std::uint8_t> Encode(const SaveContents& contents);

    struct Decoded {
        std::optional<SaveContents> contents;
        // What is wrong when there are no contents.
        std::string problem;
    };
    // Checks the layout only: a file shorter than its counts say, or a negative or absurdly
    // large count, gives no contents. Bytes after the last value are ignored.
    static Decoded Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace game
