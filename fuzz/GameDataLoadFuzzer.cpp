#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"
#include "game/tables/ThriftSerialize.h"
#include "tests/game/tables/TestTables.h"

namespace {

// Heroes 1 to 10, skills 100 to 109 and stages 301 to 310, as the seed corpus expects.
std::vector<std::uint8_t> EntityTable() {
    game::HeroConfigTable table;
    for (std::int32_t i = 0; i < 10; ++i) {
        for (std::int32_t id : {1 + i, 100 + i, 301 + i})
            table.Data.push_back(testing_tables::Entity(id, {10}, {2}));
    }
    return game::ThriftSerialize::Serialize(table);
}

bool Setup() {
    eng::Log::SetStderrEnabled(false);
    return game::DataManager::Instance().ParseTable(game::ETXT_NAME::HeroConfig, EntityTable());
}

}  // namespace

// Loads one input as save-file bytes. What must hold: no crash; a save loaded without repairs
// writes back to exactly the bytes it was read from (trailing bytes aside); a repaired one writes
// bytes that load again unchanged and without repairs; a refused input changes nothing; levels
// are in range; and gold and counters stay in range under the operations that follow a load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    if (!ready)
        __builtin_trap();
    game::GameData& player = game::GameData::Instance();
    player.Init();
    const std::vector<std::uint8_t> fresh = player.ToBytes();

    const std::span<const std::uint8_t> bytes(data, size);
    const auto result = player.LoadFromBytes(bytes);
    const std::vector<std::uint8_t> now = player.ToBytes();
    if (!result.loaded) {
        if (now != fresh || result.problem.empty())
            __builtin_trap();
        return 0;
    }
    if (result.repairs.empty()) {
        if (now.size() > size || !std::equal(now.begin(), now.end(), data))
            __builtin_trap();
    } else {
        const auto again = player.LoadFromBytes(now);
        if (!again.loaded || !again.repairs.empty() || player.ToBytes() != now)
            __builtin_trap();
    }
    if (player.HeroDataList.empty())
        __builtin_trap();
    for (const game::HeroData& hero : player.HeroDataList) {
        if (hero.Level < 1 || hero.Level > 15)
            __builtin_trap();
    }

    player.AddGold(2'000'000'000);
    player.AddGold(2'000'000'000);
    player.UseGold(-2'000'000'000);
    if (player.GetGold() < 0)
        __builtin_trap();
    player.UseGold(2'000'000'000);
    player.UseGold(2'000'000'000);
    if (player.GetGold() < 0)
        __builtin_trap();
    player.AddKillMonster();
    player.AddChengjiuCardSkill();
    player.ChengjiuCheck();
    player.GetChengjiuNum();
    for (const game::HeroData& hero : player.HeroDataList)
        hero.GetMaxHp();
    return 0;
}
