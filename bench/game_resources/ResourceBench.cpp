/*
 * Measures the path of a resource request from ResourceManager through AssetManager's tick to the
 * callback, and the lookup of a cached entry by name. BenchAssets writes small files and makes
 * their folder the root of the shared ResourceStore. Each benchmark requests all the names once
 * and ticks before its timed loop, so that loading from disk stays out of the figures.
 */
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceStore.h"
#include "game/resources/AssetManager.h"
#include "game/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A temporary asset folder with `count` small tables, removed at the end.
class BenchAssets {
  public:
    explicit BenchAssets(int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tencards-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        // Taken only now, since mkdtemp has just replaced the X's with the real name.
        root_ = pattern;
        std::filesystem::create_directories(root_ / "ResTxt");
        for (int i = 0; i < count; ++i) {
            std::string name = "T";
            name += std::to_string(i);
            name += "_txtpkg";
            names_.push_back(std::move(name));
            // The name was moved from, so the path uses the stored copy. For i = 7 the file is
            // ResTxt/T7_txtpkg.bytes holding "table 7", closed at the end of the statement.
            std::ofstream(root_ / "ResTxt" / (names_.back() + ".bytes")) << "table " << i;
        }
        eng::ResourceStore::Main().SetRoot(root_);
    }
    ~BenchAssets() {
        // The managers go before the store they load through, and the files go last.
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        eng::ResourceStore::Main().Reset();
        std::filesystem::remove_all(root_);
    }
    const std::vector<std::string>& Names() const { return names_; }

  private:
    std::filesystem::path root_;
    std::vector<std::string> names_;
};

// One frame's worth of screen traffic: request N loaded resources, deliver them in the next
// tick, take each object and release it.
void BM_RequestDeliverRelease(benchmark::State& state) {
    BenchAssets assets(static_cast<int>(state.range(0)));
    auto& manager = game::ResourceManager::Instance();
    int delivered = 0;
    // The closure holds a reference to the local counter, so it must not be called after this
    // function returns.
    auto finish = game::AssetLoadFinish::Closure(
        [&delivered](std::int32_t, const game::CallbackParam&) { ++delivered; });
    // This round has no matching release, so every name stays one request ahead of its releases
    // throughout the loop.
    for (const auto& name : assets.Names())
        manager.CreateResource(name, finish);
    game::AssetManager::Instance().Tick();
    for (auto _ : state) {
        for (const auto& name : assets.Names())
            manager.CreateResource(name, finish);
        eng::Time::BeginFrame(1.0f / 30);
        game::AssetManager::Instance().Tick();
        for (const auto& name : assets.Names()) {
            benchmark::DoNotOptimize(manager.GetResource(name));
            manager.ReleaseResource(name);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Includes the untimed round: with 10 names and 100 iterations, full delivery gives 1010.
    state.counters["delivered"] = delivered;
}
BENCHMARK(BM_RequestDeliverRelease)->Arg(10)->Arg(100)->Arg(300);

// Looking a name up among many cached entries of one kind (GetBytesResource per table read).
void BM_GetBytesResource(benchmark::State& state) {
    BenchAssets assets(static_cast<int>(state.range(0)));
    auto& manager = game::ResourceManager::Instance();
    for (const auto& name : assets.Names())
        manager.CreateResource(name, {});
    game::AssetManager::Instance().Tick();
    // The name requested last, which a search in order of creation would reach only after all the
    // others.
    const std::string& last = assets.Names().back();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.GetBytesResource(last));
}
BENCHMARK(BM_GetBytesResource)->Arg(10)->Arg(300);

}  // namespace
