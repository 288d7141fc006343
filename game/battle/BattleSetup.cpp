/*
 * Hooks the battle into the app: its screens into the UI manager, its save into the app hooks, its
 * commands into the console.
 */
#include "game/battle/BattleSetup.h"

#include <cstdlib>

#include "game/app/AppHooks.h"
#include "game/battle/BattleConsole.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleLogic.h"
#include "game/battle/BattleUI.h"
#include "game/battle/CardInfoUI.h"
#include "game/ui/UILogicManager.h"

namespace game {

void RegisterBattle() {
    UILogicManager::Register<BattleUI>(EUILogicType::BattleUI);
    UILogicManager::Register<BattleEndUI>(EUILogicType::BattleEndUI);
    UILogicManager::Register<CardInfoUI>(EUILogicType::CardInfoUI);
    AppHooks::Current().saveRunInProgress = [] {
        // The hook can run with no battle screen, and then does nothing.
        if (BattleUI::HasInstance())
            BattleUI::Instance().CheckSave();
    };
    RegisterBattleCommands();
}

}  // namespace game
