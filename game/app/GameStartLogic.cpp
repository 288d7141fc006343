/*
 * Opens the loading screen, then waits for two events that may come in either order: a timer and
 * the answer of the update check. Each handler sets its own flag and requests the main step only
 * if the other flag is already set, so whichever comes second makes the switch.
 */
#include "game/app/GameStartLogic.h"

#include "engine/core/Node.h"
#include "game/app/AppHooks.h"
#include "game/app/GameManager.h"
#include "game/core/TimerManager.h"

namespace game {

void GameStartLogic::Start() {
    RunHook(AppHooks::Current().openLoadingScreen, "openLoadingScreen");
    RunHook(AppHooks::Current().initLocalisation, "initLocalisation");
    TimerManager::Instance().Schedule(
        0.5f, TimerTickCallback(this, &GameStartLogic::OnStartMainStep), true);
    // New tables are installed before the main step loads them.
    if (const auto& check = AppHooks::Current().checkForUpdate) {
        // The lambda shares ownership of the flag, so the flag can still be read after the
        // component is freed, and `this` is used only while it is true.
        check([this, alive = alive_] {
            if (*alive)
                OnUpdateChecked();
        });
    } else {
        ReportMissingHook("checkForUpdate");
        // No answer will come without the hook, so the timer alone decides.
        updateChecked_ = true;
    }
}

void GameStartLogic::OnStartMainStep(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    mainStepDue_ = true;
    if (updateChecked_)
        GameManager::Instance().RequestChangeLogic(Logic_Main, true);
}

void GameStartLogic::OnUpdateChecked() {
    updateChecked_ = true;
    if (mainStepDue_)
        GameManager::Instance().RequestChangeLogic(Logic_Main, true);
}

void GameStartLogic::OnDestroy() {
    *alive_ = false;
    // The pending switch must not call into a freed component.
    TimerManager::Instance().Dispose(TimerTickCallback(this, &GameStartLogic::OnStartMainStep));
}

void GameStartLogic::LoginUICreateBack() {
    eng::Destroy(this);
}

}  // namespace game
