#include "game/setup/GameSetup.h"

#include "game/app/AppHooks.h"
#include "game/app/AppMain.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

void ConnectTables(AppHooks& hooks) {
    hooks.initLocalisation = [] {
        Language::Init();
        Language::Type = 1;
    };
    hooks.loadAllTables = [](std::function<void()> done) {
        DataManager::Instance().LoadAllData(DataManager::LoadAllDataCallBack::Closure(
            [done = std::move(done)](const std::any&) { done(); }));
    };
    hooks.refreshConfigStrings = [] { Language::ChangeConfigString(); };
}

}  // namespace

void SetUpGame() {
    RegisterAppComponents();
    ConnectTables(AppHooks::Current());
}

}  // namespace game
