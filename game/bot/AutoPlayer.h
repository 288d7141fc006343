#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/bot/BoardReader.h"
#include "game/bot/BotPolicy.h"
#include "game/bot/BotReport.h"
#include "game/bot/RunRecord.h"

namespace eng {
class Node;
}

namespace game {

// Which runs the bot plays and how.
struct BotPlan {
    // Whole runs to play; 0 plays on until the bot is dropped.
    int runs = 1;
    // Without these the runs cycle over every stage, then every hero, of the tables.
    std::optional<int> stage;
    std::optional<int> hero;
    // Run i seeds the battle's generator with seed + i.
    std::uint32_t seed = 1;
    // Take the one revive a run offers instead of declining it.
    bool takeRevive = false;
    // Play as a careful first-time player (ChooseNoviceMove) instead of ChooseMove, through
    // the screens and with `fast` alike.
    bool novice = false;
    // A run still going after this many turns is given up and reported as "turn cap".
    int turnCap = 2000;
    // Game seconds a screen may take to come before the bot reports it stalled.
    float screenTimeout = 60.0f;
    // Play the runs on the battle rules alone, without menus or screens, once the tables and
    // the save are in; the same runs give the same report as through the screens.
    bool fast = false;
    // Game seconds of one frame of the fast runs: the step the screens run at.
    float fastFrameSeconds = 1.0f / 30.0f;
};

// What is wrong with a plan against the stage and hero ids of the tables ("no stage 399 in the
// tables"); empty when the plan can be played.
std::string PlanProblem(const BotPlan& plan, const std::vector<int>& stages,
                        const std::vector<int>& heroes);

// Plays whole runs through the real menus and battle screen, tapping like a player through
// `press` (a click on a node, as the input router gives it). Tick it after every frame step.
// Checks the board, the hero's health and the run's gold after every choice phase and keeps
// what it finds as faults; logs each fault as an error. A stage or hero the tables lack ends the
// bot as soon as the tables are loaded, before any run.
class AutoPlayer {
  public:
    using Press = std::function<bool(eng::Node*)>;

    AutoPlayer(BotPlan plan, Press press);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // After a frame step of `frameSeconds` of unscaled game time; tells eng::FrameDemand when
    // the bot next needs a frame.
    void Tick(float frameSeconds);

    // Every planned run is over, or the bot stopped on a fault it cannot play past.
    bool Finished() const { return phase_ == Phase::Done; }
    const std::vector<RunRecord>& Runs() const { return runs_; }
    // The context of the report: the seed, the turn cap, faults outside runs, log errors.
    ReportContext Context() const;
    // 0 when every run ended cleanly; 1 after any fault or unexpected log error line; 2 when the
    // plan names a stage or hero the tables lack.
    int ExitCode() const;
    // Why the plan cannot be played; empty while it can.
    const std::string& PlanError() const { return planError_; }
    // The battle waits in a choice phase for the bot's next tap.
    bool InChoice() const;
    // Wall-clock seconds since the bot was made.
    double SecondsPlayed() const;
    // Wall-clock seconds the runs on the rules alone took (the plan's `fast`).
    double FastSeconds() const { return fastSeconds_; }

  private:
    enum class Phase {
        WaitMenu,
        WaitStages,
        WaitBattle,
        Battle,
        GivingUp,
        RunOver,
        Reviving,
        Leaving,
        Done
    };

    void Enter(Phase phase);
    void OnMenu();
    void OnStages();
    void OnBattleReady();
    void OnBattle();
    void OnGivingUp();
    void OnRunOver();
    void OnReviving();
    void OnLeaving();
    // Every planned run on the rules alone, with no scene.
    void PlayFast();
    void PlayFastRun();
    // The bot's next frame on the rules alone can only wait for the rules to act.
    bool WaitsOnFastRules() const;
    // Moves the rules' own clock over the frames before the next one in which they act.
    void SkipQuietFrames(float dt);
    // The battle screen is up, or the rules play without it.
    bool BattleShown() const;

    bool PickTables();
    void CheckPlanOnceTablesLoad();
    void StartRun();
    void CheckChoice();
    void Act();
    bool PressMove(const BotMove& move);
    void TrackDamage();
    void RememberBoard();
    void FinishRun();
    void Fault(const std::string& text);
    void Stall(const std::string& waitingFor);
    bool Pressed(eng::Node* node);
    void TellFrameDemand() const;

    struct LogErrors;

    BotPlan plan_;
    Press press_;
    std::shared_ptr<LogErrors> logErrors_;
    int logSink_ = 0;
    Phase phase_ = Phase::WaitMenu;
    float phaseSeconds_ = 0.0f;
    float sincePress_ = 0.0f;
    std::vector<int> stages_;
    std::vector<int> heroes_;
    std::vector<std::string> faults_;
    std::vector<RunRecord> runs_;
    std::optional<RunRecord> current_;
    BotFuses lastFuses_;
    // The board a move is chosen on, kept for its room.
    BotBoard moveBoard_;
    // The battle's change count when lastFuses_ was read.
    std::uint64_t lastBoardChanges_ = 0;
    int lastHp_ = 0;
    int lastGold_ = 0;
    int refusedInRow_ = 0;
    // Moves the battle ignored on the current board, never chosen again on it.
    std::vector<BotMove> refused_;
    std::string planError_;
    bool pressedOk_ = false;
    double fastSeconds_ = 0.0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace game
