/*
 * Measures how long the player's save takes to write, read back and convert in memory. A
 * LargePlayer points the data path at a temporary folder, hands DataManager a table of ids and
 * fills the GameData singleton. The benchmarks then reach the player through GameData::Instance()
 * alone, so the fixture has to stay alive until their loop is over.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/AppPaths.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"
#include "game/tables/ThriftSerialize.h"
#include "tests/game/tables/TestTables.h"

namespace {

// Every hero, skill and stage id the entity table can hold, as a blob.
std::vector<std::uint8_t> FullEntityTable() {
    game::HeroConfigTable table;
    for (std::int32_t first : {1, 100, 300}) {
        // The first block stops at 99 because the second starts at 100. The other two hold a
        // hundred ids each, 100 to 199 and 300 to 399.
        const std::int32_t last = first == 1 ? 99 : first + 99;
        for (std::int32_t id = first; id <= last; ++id)
            table.Data.push_back(testing_tables::Entity(id, {10}, {2}));
    }
    return game::ThriftSerialize::Serialize(table);
}

// A player who owns everything, saved into a fresh temporary data folder.
class LargePlayer {
  public:
    LargePlayer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tencards-bench-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself, hence the modifiable string. On
        // failure the folder stays empty, which is what Ok() reports.
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        eng::AppPaths::SetPersistentDataPath(folder_);
        // The library may call a benchmark function several times in one process, so both
        // singletons start anew for each fixture.
        game::DataManager::ResetInstance();
        game::DataManager::Instance().ParseTable(game::ETXT_NAME::HeroConfig, FullEntityTable());
        game::GameData::ResetInstance();
        game::GameData& player = game::GameData::Instance();
        player.Init();
        for (std::int32_t id = 2; id <= 99; ++id)
            player.AddHero(id);
        for (std::int32_t id = 300; id < 400; ++id)
            player.SetStageStore(id, id * 10);
        for (std::int32_t id = 100; id < 200; ++id)
            player.SetSkill(id, 5);
        // These are the first, a middle and the last of the skills set just above.
        player.SelectSkillList = {100, 150, 199};
        player.AddGold(123456);
    }
    ~LargePlayer() {
        // With an error code a failed removal is ignored, where the other overload would throw out
        // of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        eng::AppPaths::Reset();
    }
    bool Ok() const { return !folder_.empty(); }

  private:
    std::string folder_;
};

void BM_SaveLargePlayer(benchmark::State& state) {
    LargePlayer large;
    if (!large.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        if (!game::GameData::Instance().Save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(game::GameData::Instance().ToBytes().size()));
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMicrosecond);

void BM_LoadLargePlayer(benchmark::State& state) {
    LargePlayer large;
    // One save before the loop gives Load its file. Without a folder the save is not even tried.
    if (!large.Ok() || !game::GameData::Instance().Save()) {
        state.SkipWithError("no save to load");
        return;
    }
    for (auto _ : state) {
        if (game::GameData::Instance().Load() != game::ESaveLoadResult::Loaded)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadLargePlayer)->Unit(benchmark::kMicrosecond);

// The in-memory half of the two: layout, id checks against the table, no file.
void BM_EncodeDecodeLargePlayer(benchmark::State& state) {
    LargePlayer large;
    game::GameData& player = game::GameData::Instance();
    for (auto _ : state) {
        // Each pass decodes its own output into the same player, so the next pass encodes what
        // this one loaded.
        const auto bytes = player.ToBytes();
        benchmark::DoNotOptimize(player.LoadFromBytes(bytes).loaded);
    }
}
BENCHMARK(BM_EncodeDecodeLargePlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
