#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

// Calls the application frame makes into screens and players that are built on top of it.
// Each hook is set by the layer that owns the piece; a hook that nobody set is reported once
// in the log when the frame needs it, so a missing piece is never passed over in silence.
struct AppHooks {
    // Checks for a content update behind the loading screen and calls `done` once it is over.
    std::function<void(std::function<void()> done)> checkForUpdate;
    // Language.Init() and the start-up language.
    std::function<void()> initLocalisation;
    // DataManager.LoadAllData(done): loads every table, then calls `done` once.
    std::function<void(std::function<void()> done)> loadAllTables;
    // Language.ChangeConfigString(): localises the entity table.
    std::function<void()> refreshConfigStrings;
    // PanelManager.CreatePanel(LoadingUI) / ClosePanel(LoadingUI).
    std::function<void()> openLoadingScreen;
    std::function<void()> closeLoadingScreen;
    // ChangeDayEffectUI.Open(seconds): the full-screen fade that covers a switch.
    std::function<void(float seconds)> openDayChangeFade;
    // LoginUI.Open(): the start menu.
    std::function<void()> openStartMenu;
    // BattleUI.CheckSave(): books and saves a run in progress when the app loses focus or quits.
    std::function<void()> saveRunInProgress;
    // Saves the player again when an earlier save failed (at quit).
    std::function<void()> saveUnsavedProgress;
    // The scene file of `sceneName` when it is missing or broken, else nothing.
    std::function<std::optional<std::string>(const std::string& sceneName)> checkScene;
    // The file that stops the start-up (a table, scene or template missing or broken), if any.
    std::function<std::optional<std::string>()> startupProblem;
    // Tells the player that the start-up cannot finish because of `file`, then ends the game.
    std::function<void(const std::string& file)> failStartup;
    // Stops the background music when the main step is left.
    std::function<void()> stopBackgroundMusic;

    static AppHooks& Current();
    // Clears every hook and the record of reported ones (tests and a fresh start).
    static void Reset();
};

// Logs once per name that the hook `name` is not set.
void ReportMissingHook(const std::string& name);

// Runs a hook, or logs once per name that the piece is not there yet. False when it was missing.
bool RunHook(const std::function<void()>& hook, const std::string& name);
bool RunHook(const std::function<void(float)>& hook, const std::string& name, float value);

}  // namespace game
