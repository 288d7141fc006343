/*
 * Times id lookups in the shipped entity and text tables. Each benchmark loads the tables and
 * gathers the row ids untimed, then cycles over them, so a reported time stands for 10,000
 * lookups, not one.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ShippedTables.h"
#include "game/tables/DataManager.h"

namespace {

using bench_support::LoadShippedTables;

// 10,000 lookups spread over every row id of the shipped entity table, plus misses.
void BM_TenThousandEntityLookups(benchmark::State& state) {
    if (!LoadShippedTables()) {
        state.SkipWithError("the shipped tables are not built");
        return;
    }
    std::vector<std::int32_t> ids;
    for (const auto& row : game::DataManager::Instance().GetAllConfigList())
        ids.push_back(row.id);
    // The one id meant as a miss: it comes round once per pass over the list, and it also keeps
    // the list from being empty.
    ids.push_back(9999);
    const game::DataManager& data = game::DataManager::Instance();
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i)
            benchmark::DoNotOptimize(
                data.GetHeroConfig(ids[static_cast<std::size_t>(i) % ids.size()]));
    }
    // Leaves out the added 9999.
    state.counters["rows"] = static_cast<double>(ids.size() - 1);
}
BENCHMARK(BM_TenThousandEntityLookups)->Unit(benchmark::kMicrosecond);

void BM_TenThousandTextLookups(benchmark::State& state) {
    if (!LoadShippedTables()) {
        state.SkipWithError("the shipped tables are not built");
        return;
    }
    const game::LanguageConfigTable* table = game::DataManager::Instance().GetLanguageTable();
    std::vector<std::int32_t> ids;
    for (const auto& row : table->Data)
        ids.push_back(row.id);
    const game::DataManager& data = game::DataManager::Instance();
    for (auto _ : state) {
        // No id is added as a miss here: they come from the table itself, which must have at least
        // one row, as the index is taken modulo their number.
        for (int i = 0; i < 10'000; ++i)
            benchmark::DoNotOptimize(
                data.GetLanguageConfig(ids[static_cast<std::size_t>(i) % ids.size()]));
    }
    state.counters["rows"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_TenThousandTextLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
