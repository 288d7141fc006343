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
}

void GameStartLogic::OnStartMainStep(Timer& timer) {
    TimerManager::Instance().Dispose(&timer);
    GameManager::Instance().RequestChangeLogic(Logic_Main, true);
}

void GameStartLogic::OnDestroy() {
    // The pending switch must not call into a freed component.
    TimerManager::Instance().Dispose(TimerTickCallback(this, &GameStartLogic::OnStartMainStep));
}

void GameStartLogic::LoginUICreateBack() {
    eng::Destroy(this);
}

}  // namespace game
