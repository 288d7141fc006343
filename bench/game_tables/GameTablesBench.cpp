/*
 * Measures decoding the shipped table blobs and finding rows by id, once through a hash map and
 * once by linear search. The blobs are read from disk once and shared by all the benchmarks. Hero,
 * Scene and Language each tie a table type to its blob, so that one template serves several
 * tables. Every benchmark asks Blobs() first and returns when it gets null, so tables that were
 * not built lead to a skipped benchmark with a reason instead of a crash.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/tables/ThriftSerialize.h"

namespace {

std::vector<std::uint8_t> LoadBlob(const std::string& name) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream in(std::string(TC_TABLES_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing table blob " + name + "; build the target tc_tables");
    }
    // Stream iterators do not convert to bytes, so the braces pick the constructor that copies the
    // range from the first iterator to the last.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot be opened throws out of the member initialisers, so no half-filled set of
// blobs ever exists.
struct ShippedBlobs {
    std::vector<std::uint8_t> hero = LoadBlob("HeroConfig_txtpkg.bytes");
    std::vector<std::uint8_t> scene = LoadBlob("SceneConfig_txtpkg.bytes");
    std::vector<std::uint8_t> language = LoadBlob("LanguageConfig_txtpkg.bytes");
};

// The blobs, or none (with the reason given to `state`) when the tables were not built.
const ShippedBlobs* Blobs(benchmark::State& state) {
    try {
        // Built on the first call. If that throws, the static still counts as not initialised, so
        // the next benchmark tries again and reports the reason for itself.
        static const ShippedBlobs blobs;
        return &blobs;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// What the templates below expect of a kind: a Table type and a Blob function that picks its
// bytes. A further table needs such a struct and a member in ShippedBlobs.
struct Hero {
    using Table = game::HeroConfigTable;
    static const std::vector<std::uint8_t>& Blob(const ShippedBlobs& b) { return b.hero; }
};
struct Scene {
    using Table = game::SceneConfigTable;
    static const std::vector<std::uint8_t>& Blob(const ShippedBlobs& b) { return b.scene; }
};
struct Language {
    using Table = game::LanguageConfigTable;
    static const std::vector<std::uint8_t>& Blob(const ShippedBlobs& b) { return b.language; }
};

// What start-up does: decode the three live tables into fresh wrappers.
void BM_DecodeShippedTables(benchmark::State& state) {
    const ShippedBlobs* loaded = Blobs(state);
    if (loaded == nullptr) {
        return;
    }
    const ShippedBlobs& blobs = *loaded;
    for (auto _ : state) {
        // New wrappers in each pass, so no rows or capacity carry over from the last one. Their
        // construction and destruction are part of the measured time.
        game::HeroConfigTable hero;
        game::SceneConfigTable scene;
        game::LanguageConfigTable language;
        game::ThriftSerialize::DeSerialize(&hero, &blobs.hero);
        game::ThriftSerialize::DeSerialize(&scene, &blobs.scene);
        game::ThriftSerialize::DeSerialize(&language, &blobs.language);
        // Using the row pointers keeps the compiler from dropping a decode whose result nobody
        // reads.
        benchmark::DoNotOptimize(hero.Data.data());
        benchmark::DoNotOptimize(scene.Data.data());
        benchmark::DoNotOptimize(language.Data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(
        state.iterations() * (blobs.hero.size() + blobs.scene.size() + blobs.language.size())));
}
BENCHMARK(BM_DecodeShippedTables)->Unit(benchmark::kMicrosecond);

template <class Kind>
void BM_DecodeOne(benchmark::State& state) {
    using Table = typename Kind::Table;
    const ShippedBlobs* blobs = Blobs(state);
    if (blobs == nullptr) {
        return;
    }
    const std::vector<std::uint8_t>* blob = &Kind::Blob(*blobs);
    for (auto _ : state) {
        Table table;
        game::ThriftSerialize::DeSerialize(&table, blob);
        benchmark::DoNotOptimize(table.Data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob->size()));
}
BENCHMARK_TEMPLATE(BM_DecodeOne, Hero)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DecodeOne, Scene)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DecodeOne, Language)->Unit(benchmark::kMicrosecond);

// One benchmark iteration runs this whole batch, so the reported time is for 10000 lookups; the
// items per second give the rate of single ones.
constexpr int kLookups = 10000;

// Ids of the table's rows and some that are missing, in a fixed shuffled order.
template <class Row>
std::vector<std::int32_t> LookupIds(const std::vector<Row>& rows) {
    std::vector<std::int32_t> ids;
    // The fixed seed gives the map and the linear search the same ids for the same table, which
    // makes their times comparable.
    std::mt19937 random(12345);
    // Needs at least one row, as the upper bound is the last index.
    std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);
    // For i = 0, 10 and 20 the ids are -1, -11 and -21, and so on to -9991: 1000 misses beside
    // 9000 picks from the rows, in which an id can repeat.
    for (int i = 0; i < kLookups; ++i) {
        // One lookup in ten asks for an id no row has.
        ids.push_back(i % 10 == 0 ? -1 - i : rows[pick(random)].id);
    }
    return ids;
}

template <class Table>
Table DecodeShipped(const std::vector<std::uint8_t>& blob) {
    Table table;
    game::ThriftSerialize::DeSerialize(&table, &blob);
    return table;
}

// A map built once from the rows; the first row of an id wins, as in the row lookups.
template <class Kind>
void BM_LookupInMap(benchmark::State& state) {
    using Table = typename Kind::Table;
    const ShippedBlobs* blobs = Blobs(state);
    if (blobs == nullptr) {
        return;
    }
    const Table table = DecodeShipped<Table>(Kind::Blob(*blobs));
    using Row = typename decltype(Table::Data)::value_type;
    // The map points into table.Data, so the table must neither change nor go away while the map
    // is in use. Building it is not timed.
    std::unordered_map<std::int32_t, const Row*> byId;
    for (const Row& row : table.Data) {
        // emplace leaves an existing entry alone, which is how the first row of an id wins.
        byId.emplace(row.id, &row);
    }
    const std::vector<std::int32_t> ids = LookupIds(table.Data);
    for (auto _ : state) {
        int found = 0;
        for (std::int32_t id : ids) {
            const auto it = byId.find(id);
            found += it != byId.end() ? 1 : 0;
        }
        // The count is used so that the lookups cannot be optimised away.
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK_TEMPLATE(BM_LookupInMap, Hero)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LookupInMap, Language)->Unit(benchmark::kMicrosecond);

// The same lookups as a search of the rows in table order, for comparison.
template <class Kind>
void BM_LookupByLinearSearch(benchmark::State& state) {
    using Table = typename Kind::Table;
    const ShippedBlobs* blobs = Blobs(state);
    if (blobs == nullptr) {
        return;
    }
    const Table table = DecodeShipped<Table>(Kind::Blob(*blobs));
    using Row = typename decltype(Table::Data)::value_type;
    const std::vector<std::int32_t> ids = LookupIds(table.Data);
    for (auto _ : state) {
        int found = 0;
        for (std::int32_t id : ids) {
            // Stops at the first row with the id, the same row the map keeps. A missing id costs a
            // walk over the whole table, so the misses weigh far more here than in the map.
            const auto it = std::find_if(table.Data.begin(), table.Data.end(),
                                         [id](const Row& row) { return row.id == id; });
            found += it != table.Data.end() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK_TEMPLATE(BM_LookupByLinearSearch, Hero)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LookupByLinearSearch, Language)->Unit(benchmark::kMicrosecond);

}  // namespace
