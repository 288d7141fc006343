/*
 * Times the battle rules on the shipped tables, without screens: one whole player turn, and the
 * dealing of one card. Both benchmarks load the tables first and then construct a Run, which
 * resets the singletons, seeds the random numbers and steps a battle towards its first choice.
 * Game time advances only in Run::Frame, so the clock stands still between those calls.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/ShippedTables.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/core/GameEventMgr.h"
#include "game/core/TimerManager.h"
#include "game/player/GameData.h"
#include "game/tables/DataManager.h"

namespace {

using bench_support::LoadShippedTables;

struct Run {
    Run() {
        game::BattleLogic::ResetInstance();
        game::TimerManager::ResetInstance();
        game::GameEventMgr::ResetInstance();
        game::GameData::ResetInstance();
        game::BattleFuncion::SetRandomSeed(99);
        game::GameData::Instance().Init();
        game::GameData::Instance().TeachID = 1;
        game::BattleLogic::Instance().CurrentStage = 301;
        Start();
    }
    // Also called when a battle ends; the seed is not set again, so the random sequence carries
    // on.
    void Start() {
        game::BattleLogic::Instance().InitNewBattle(game::BattleLogic::ERunClock::Timers);
        Settle();
    }
    void Frame() {
        // The clock moves before the timers and the timers before the battle, so both see this
        // frame's time.
        eng::Time::BeginFrame(0.05f);
        game::TimerManager::Instance().OnUpdate();
        game::BattleLogic::Instance().Tick();
    }
    // Runs at least one frame and at most 400 (20 s of game time), and returns without a signal if
    // the battle reaches neither state.
    void Settle() {
        auto& logic = game::BattleLogic::Instance();
        for (int i = 0; i < 400; ++i) {
            Frame();
            if (logic.battleState == game::EBattle_choice || logic.battleState == game::EBattle_end)
                return;
        }
    }
};

// One whole turn: a tap on a card the hero can walk to, then frames of 0.05 s until the next
// choice. Starting a new run after a death is not timed, nor is a tap the battle refuses.
void BM_OneTurn(benchmark::State& state) {
    eng::LogCapture quiet;
    if (!LoadShippedTables()) {
        state.SkipWithError("the shipped tables are not built");
        return;
    }
    Run run;
    auto& logic = game::BattleLogic::Instance();
    int tap = 0;
    long refused = 0;
    for (auto _ : state) {
        int pos = 0;
        // Offsets -1, 0 and 1 from the hero are tried in turn; tap keeps counting across turns, so
        // the first offset tried varies. A pos still at 0 means no candidate was found.
        for (int tries = 0; tries < 3 && !pos; ++tries, ++tap) {
            const int candidate = logic.heroPos - 1 + (tap % 3);
            if (logic.CanWalkTo(candidate) && logic.GetCardBase(candidate))
                pos = candidate;
        }
        logic.CardClickAt(pos);
        // Read before any frame runs: a state still at choice means the tap was not taken.
        if (logic.battleState == game::EBattle_choice)
            ++refused;
        run.Settle();
        if (logic.battleState == game::EBattle_end) {
            state.PauseTiming();
            run.Start();
            state.ResumeTiming();
        }
    }
    if (refused > 0)
        state.SkipWithError("a tap was refused: the figure would not be whole turns");
}
BENCHMARK(BM_OneTurn)->Unit(benchmark::kMicrosecond);

// One deal for a back-row gap on a full board of the first stage.
void BM_CreateRandomCard(benchmark::State& state) {
    eng::LogCapture quiet;
    if (!LoadShippedTables()) {
        state.SkipWithError("the shipped tables are not built");
        return;
    }
    Run run;
    auto& logic = game::BattleLogic::Instance();
    for (auto _ : state) {
        auto card = logic.CreateRandomCard(8);
        card->finish();
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_CreateRandomCard)->Unit(benchmark::kMicrosecond);

}  // namespace
