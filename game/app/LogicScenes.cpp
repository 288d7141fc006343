/*
 * Runs the main step's start-up as a chain: Active checks and loads the scene, OnInit loads the
 * tables, their callback starts a timer, and the timer swaps the loading screen for the start
 * menu. Until then Tick polls for a start-up problem, and failed_ makes sure that only the first
 * one is reported. The battle step instead counts ticks to produce a loading progress.
 */
#include "game/app/LogicScenes.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/app/AppHooks.h"
#include "game/app/GameManager.h"
#include "game/core/TimerManager.h"

namespace game {

LogicMainScene* LogicMainScene::MainScene() {
    // The cast gives null when the step is absent or when SetLogicScene put another type in its
    // place.
    return dynamic_cast<LogicMainScene*>(GameManager::Instance().GetLogicScene(Logic_Main));
}

void LogicMainScene::Active() {
    // A scene that cannot load would leave the loading screen up for ever.
    if (const auto& check = AppHooks::Current().checkScene; check && FailedOn(check("MainScene")))
        return;
    LoadScene("MainScene");
    bShowMain = false;
}

void LogicMainScene::Tick() {
    if (!bshowLoading || failed_)
        return;
    if (const auto& problem = AppHooks::Current().startupProblem)
        FailedOn(problem());
}

bool LogicMainScene::FailedOn(const std::optional<std::string>& problem) {
    // A later problem also returns false, so true means that this very call reported the failure.
    if (!problem || failed_)
        return false;
    failed_ = true;
    eng::Log::Error("Start-up cannot finish: " + *problem + " is missing or broken");
    const auto& fail = AppHooks::Current().failStartup;
    if (fail)
        fail(*problem);
    else
        ReportMissingHook("failStartup");
    return true;
}

void LogicMainScene::OnInit() {
    // Set before the tables are in, because GameManager ticks only initialised steps and Tick has
    // to watch for problems during the load.
    isInit = true;
    bshowLoading = true;
    maxLoading = 0.6f;
    auto& hooks = AppHooks::Current();
    if (!hooks.loadAllTables) {
        ReportMissingHook("loadAllTables");
        return;
    }
    hooks.loadAllTables([this] { OnAllTablesLoaded(); });
}

void LogicMainScene::OnAllTablesLoaded() {
    RunHook(AppHooks::Current().openDayChangeFade, "openDayChangeFade", 0.6f);
    TimerManager::Instance().Schedule(
        0.25f, TimerTickCallback(this, &LogicMainScene::OnShowStartMenu), true);
    RunHook(AppHooks::Current().refreshConfigStrings, "refreshConfigStrings");
}

void LogicMainScene::OnShowStartMenu(Timer& timer) {
    // Disposed on its first call, so this timer opens the menu once.
    TimerManager::Instance().Dispose(&timer);
    bshowLoading = false;
    RunHook(AppHooks::Current().closeLoadingScreen, "closeLoadingScreen");
    RunHook(AppHooks::Current().openStartMenu, "openStartMenu");
}

void LogicMainScene::Deactive() {
    LogicSceneBase::Deactive();
    RunHook(AppHooks::Current().stopBackgroundMusic, "stopBackgroundMusic");
}

void LogicBattleScene::OnInit() {
    count = 0;
    fprogress = 0.0f;
    isInit = true;
    isLoading = true;
    MaxCount = 40;
}

void LogicBattleScene::Deactive() {
    LogicSceneBase::Deactive();
    count = 0;
}

void LogicBattleScene::LoadSceneFinish() {
    isLoading = true;
    count = 0;
}

void LogicBattleScene::UpdateLoadProgress() {
    if (!isLoading)
        return;
    // Each tick adds one, up to MaxCount. With both limits at 40, the tenth tick gives 10 / 40 =
    // 0.25 and the fortieth gives 1, which ends the loading. A MaxCount below AllCount would hold
    // the progress short of 1.
    count = std::min(count + 1, MaxCount);
    fprogress = static_cast<float>(count) / static_cast<float>(AllCount);
    if (fprogress >= 1.0f)
        isLoading = false;
}

}  // namespace game
