/*
 * Measures raising one event to ten handlers, in time and in heap allocations, by reading the
 * allocation count on both sides of the loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game_core/AllocationCounter.h"
#include "game/core/GameEventMgr.h"

namespace {

struct Listener {
    long total = 0;
    void OnGold(const game::EventParam& param) {
        // The pointer form gives null for a payload that is not an int, instead of throwing.
        if (const int* gold = std::any_cast<int>(&param))
            total += *gold;
    }
};

void BM_RaiseEventWith10Handlers(benchmark::State& state) {
    game::GameEventMgr::ResetInstance();
    auto& bus = game::GameEventMgr::Instance();
    // Sized up front: the handlers are given the listeners' addresses, so the vector must not
    // grow.
    std::vector<Listener> listeners(10);
    for (auto& listener : listeners)
        bus.RegisterEvent(10001, game::HandlerEvent(&listener, &Listener::OnGold));

    const auto before = bench::AllocationCount();
    for (auto _ : state)
        bus.ExecuteEvent(10001, 5);
    const auto allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    benchmark::DoNotOptimize(listeners.front().total);
    game::GameEventMgr::ResetInstance();
}

BENCHMARK(BM_RaiseEventWith10Handlers);

}  // namespace
