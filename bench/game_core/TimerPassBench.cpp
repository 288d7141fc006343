#include <benchmark/benchmark.h>

#include "bench/game_core/AllocationCounter.h"
#include "engine/core/Time.h"
#include "game/core/TimerManager.h"

namespace {

struct Sink {
    long fires = 0;
    void Tick(game::Timer&) { ++fires; }
};

// One per-frame pass over a full registry of 512 running timers; the period decides whether
// each timer only accumulates or also fires every frame.
void RunPass(benchmark::State& state, float period) {
    game::TimerManager::ResetInstance();
    eng::Time::Reset();
    auto& timers = game::TimerManager::Instance();
    timers.Init();
    std::vector<Sink> sinks(game::TimerManager::Max);
    for (auto& sink : sinks)
        timers.Schedule(period, game::TimerTickCallback(&sink, &Sink::Tick), true);
    // Warm-up pass: the pass list reaches its working size.
    eng::Time::BeginFrame(0.02f);
    timers.OnUpdate();

    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        eng::Time::BeginFrame(0.02f);
        timers.OnUpdate();
    }
    const auto allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["timers"] = game::TimerManager::Max;
    benchmark::DoNotOptimize(sinks.front().fires);
    game::TimerManager::ResetInstance();
}

void BM_TimerPass512Accumulating(benchmark::State& state) {
    RunPass(state, 1.0e9f);
}
void BM_TimerPass512FiringEveryFrame(benchmark::State& state) {
    RunPass(state, 0.0f);
}

BENCHMARK(BM_TimerPass512Accumulating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPass512FiringEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
