/*
 * Moves the game from a menu into a new battle in two steps: the battle's stage and flags are set
 * and the menus closed at once, then a delayed call seeds the random source and swaps the stage
 * select for the battle screen.
 */
#include "game/screens/RunStart.h"

#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleFuncion.h"
#include "game/battle/BattleLogic.h"
#include "game/platform/OneShot.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/PanelManager.h"

namespace game {

void StartRunWithSeed(std::int32_t stage, std::uint32_t seed) {
    BattleLogic& battle = BattleLogic::Instance();
    battle.CurrentStage = stage;
    battle.bMovieRevive = false;
    // The run ends on the end screen: its lines are made in the battle's idle frames.
    BattleEndUI::ListLikelyText(stage, BattleEndUI::PlainSeedLine(seed));
    PanelManager::Instance().ClosePanel(EUILogicType::LoginUI);
    PanelManager::Instance().ClosePanel(EUILogicType::MainUI);
    ChangeDayEffectUI::Instance().Open(1.0f);
    RunOnce(0.3f, [seed] {
        // The cast keeps all 32 bits, so seed 4294967295 is passed as -1.
        BattleFuncion::SetRandomSeed(static_cast<std::int32_t>(seed));
        PanelManager::Instance().CreatePanel(EUILogicType::BattleUI);
        PanelManager::Instance().ClosePanel(EUILogicType::StageUI);
    });
}

}  // namespace game
