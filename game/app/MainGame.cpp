/*
 * Starts the game by adding GameStartLogic to the driver's node, then ticks the asset loader and
 * the current logic step each frame. Standard exceptions from a tick are logged, so the next frame
 * can still run. Quitting has two sides: a callback run when the application quits, and a request
 * to the world to quit.
 */
#include "game/app/MainGame.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/AppMain.h"
#include "game/app/GameManager.h"
#include "game/app/GameStartLogic.h"
#include "game/core/TimeControl.h"
#include "game/resources/AssetManager.h"

namespace game {
namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with std::free. On
    // failure the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

std::string ApplicationUpdateErrorText(const std::exception& e) {
    // Through a reference to a polymorphic class typeid gives the dynamic type, so a
    // std::runtime_error is named as such and not as std::exception.
    return "[Application Update] " + std::string(e.what()) + " " + Demangle(typeid(e).name());
}

void MainGame::OnStart(eng::Node* p_mainObj, AppMain* p_main) {
    MainObject = p_mainObj;
    MainScript = p_main;
    TimeControl::Instance().InitializeTimecontrol();
    if (p_mainObj)
        p_mainObj->AddComponent<GameStartLogic>();
}

void MainGame::Tick() {
    try {
        AssetManager::Instance().Tick();
        GameManager::Instance().Tick();
    } catch (const std::exception& e) {
        // Only types derived from std::exception arrive here; anything else thrown leaves Tick.
        ExceptionProcessor(e);
    }
}

void MainGame::ExceptionProcessor(const std::exception& e) {
    eng::Log::Error(ApplicationUpdateErrorText(e));
}

void MainGame::OnApplicationQuit() {
    if (CallbackOnQuit)
        CallbackOnQuit();
}

void MainGame::OnExitCallBack(bool ok) {
    if (!ok)
        return;
    if (eng::World* world = eng::World::Current())
        world->RequestQuit();
}

}  // namespace game
