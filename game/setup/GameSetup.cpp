/*
 * Fills the application frame's hooks with small lambdas that reach the tables, screens and music,
 * and registers the component types, screens and console commands behind them. SetUpGame runs the
 * helpers in one order, registration first and hooks after. The lambdas look their singletons up
 * when the frame calls them, not while they are being connected.
 */
#include "game/setup/GameSetup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/media/AudioSource.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Sprite.h"
#include "game/app/AppHooks.h"
#include "game/app/AppMain.h"
#include "game/battle/BattleEndUI.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/BattleSetup.h"
#include "game/console/BuiltinCommands.h"
#include "game/console/GMUI.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/VantorixInterface.h"
#include "game/resources/AudioTools.h"
#include "game/resources/FolderSpriteSource.h"
#include "game/screens/MenuSetup.h"
#include "game/setup/StartupUpdate.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIRegistration.h"

namespace game {
namespace {

void ConnectTables(AppHooks& hooks) {
    hooks.initLocalisation = [] {
        Language::Init();
        // Assigned after Init, so this value stands when the hook returns, until the menus replace
        // it.
        Language::Type = 1;
    };
    hooks.loadAllTables = [](std::function<void()> done) {
        // The loader's argument is dropped: the frame hears only that the load has called back.
        // Failed tables are asked for separately, through the startupProblem hook, which reads
        // DataManager::LoadFailures.
        DataManager::Instance().LoadAllData(DataManager::LoadAllDataCallBack::Closure(
            [done = std::move(done)](const std::any&) { done(); }));
    };
    hooks.refreshConfigStrings = [] { Language::ChangeConfigString(); };
    hooks.checkForUpdate = [](std::function<void()> done) {
        CheckForUpdateAtStart(std::move(done));
    };
}

void ConnectScreens(AppHooks& hooks) {
    hooks.openLoadingScreen = [] { LoadingUI::Instance().Open(); };
    hooks.closeLoadingScreen = [] { PanelManager::Instance().ClosePanel(EUILogicType::LoadingUI); };
    hooks.openDayChangeFade = [](float seconds) { ChangeDayEffectUI::Instance().Open(seconds); };
    hooks.stopBackgroundMusic = [] { AudioTools::StopMusic(); };
}

void RegisterComponents() {
    RegisterAppComponents();
    RegisterGameUIComponents();
    eng::RegisterAudioSource();
    // The factory ignores the fields it is handed, so an AudioTools made through the registry
    // starts with its defaults.
    eng::ComponentRegistry::Register(
        "AudioTools", [](eng::ComponentFields&) { return std::make_unique<AudioTools>(); });
}

void RegisterScreens() {
    RegisterOverlayScreens();
    UILogicManager::Register<GMUI>(EUILogicType::GMUI);
}

// The end-of-run screen asks for the revive video and hears its reward.
void ConnectReviveVideo() {
    // ShowMovie gives no answer here; the reward comes back later through onReviveReward.
    BattleHooks::showReviveVideo = [] { VantorixInterface::GetInstance().ShowMovie(1); };
    PlatformHooks::Current().onReviveReward = [] { BattleEndUI::Instance().AdAward(); };
}

}  // namespace

void SetUpGame() {
    RegisterComponents();
    eng::Sprite::SetSource(std::make_shared<FolderSpriteSource>(eng::ResourceStore::Main()));
    RegisterScreens();
    RegisterBuiltinCommands();
    // Both Connect helpers write to the same AppHooks object but set different members, so either
    // could go first.
    ConnectTables(AppHooks::Current());
    ConnectScreens(AppHooks::Current());
    RegisterBattle();
    // After the table hooks: the menus replace the start-up language.
    RegisterMenus();
    ConnectReviveVideo();
}

}  // namespace game
