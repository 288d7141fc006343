/*
 * Holds one object per logic step and switches by deactivating the current one before activating
 * the next. The current step gets ticks only while its isInit is set, so nothing runs in a step
 * whose scene is still loading.
 */
#include "game/app/GameManager.h"

#include "game/app/AppHooks.h"
#include "game/app/LogicScenes.h"

namespace game {

GameManager::GameManager() {
    m_LogicScene[Logic_Login] = std::make_unique<LoginSceneLogic>();
    m_LogicScene[Logic_Main] = std::make_unique<LogicMainScene>();
    m_LogicScene[Logic_Battle] = std::make_unique<LogicBattleScene>();
}

void GameManager::RequestChangeLogic(eLogicStep nextStep, bool isLoading) {
    m_NextStep = nextStep;
    if (isLoading)
        RunHook(AppHooks::Current().openLoadingScreen, "openLoadingScreen");
    // The switch does not wait for the loading screen to appear.
    ChangeLogicStep(m_NextStep);
}

void GameManager::ChangeLogicStep(eLogicStep step) {
    if (step == Logic_Null)
        return;
    // The target is looked up before anything is torn down, so an unregistered step leaves the
    // current one running.
    LogicSceneBase* next = GetLogicScene(step);
    if (!next)
        return;
    // Asking for the current step restarts it and leaves m_eLastStep alone.
    if (step == m_CurStep) {
        next->Deactive();
        next->Active();
        return;
    }
    if (LogicSceneBase* current = CurScene()) {
        current->Deactive();
        m_eLastStep = m_CurStep;
    }
    // Set before Active, so code that Active calls already sees the new step through CurScene.
    m_CurStep = step;
    next->Active();
}

LogicSceneBase* GameManager::GetLogicScene(eLogicStep type) const {
    auto it = m_LogicScene.find(type);
    return it == m_LogicScene.end() ? nullptr : it->second.get();
}

void GameManager::Tick() {
    LogicSceneBase* current = CurScene();
    if (current && current->isInit)
        current->Tick();
}

void GameManager::SetLogicScene(eLogicStep type, std::unique_ptr<LogicSceneBase> scene) {
    m_LogicScene[type] = std::move(scene);
}

}  // namespace game
