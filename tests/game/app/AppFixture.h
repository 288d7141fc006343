/*
 * Gives the app tests a world fed from strings and puts the shared singletons, hooks and clock
 * back to a known state before and after each test. A test loads a scene by name, which the
 * provider looks up in the scenes map, and then advances time with Frames. After RecordAllHooks,
 * calls made through the hooks show up in order in the calls list, and the end of table loading
 * waits until the test runs tablesDone.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/AppHooks.h"
#include "game/app/AppMain.h"
#include "game/app/GameManager.h"
#include "game/app/GlobalVariable.h"
#include "game/app/MainGame.h"
#include "game/app/SceneManager.h"
#include "game/core/TimeControl.h"
#include "game/core/TimerManager.h"
#include "game/resources/AssetManager.h"
#include "game/resources/ResourceManager.h"

namespace apptest {

// A fresh app frame: singletons, time, hooks and a world whose scenes are literal texts.
class AppFixture : public ::testing::Test {
  protected:
    AppFixture() {
        ResetAll();
        world = std::make_unique<eng::World>();
        world->SetSceneProvider([this](std::string_view name) -> std::optional<eng::SceneSource> {
            auto it = scenes.find(std::string(name));
            // An unknown name yields no source, so a test can add or drop a scene by editing the
            // map before the load.
            if (it == scenes.end())
                return std::nullopt;
            return eng::SceneSource{it->second, std::string(name) + ".node", 0};
        });
        game::RegisterAppComponents();
        scenes["StartScene"] = "node AppMain\n  component AppMain\n";
        scenes["MainScene"] = "node MainRoot\n";
        scenes["LoginScene"] = "node LoginRoot\n";
        scenes["BattleScene"] = "node BattleRoot\n";
    }

    ~AppFixture() override {
        // The world goes first, so its nodes are torn down before the singletons and hooks are
        // reset. The provider captures this, and scenes is declared ahead of world, so the map
        // outlives it as well.
        world.reset();
        ResetAll();
    }

    static void ResetAll() {
        game::GameManager::ResetInstance();
        game::MainGame::ResetInstance();
        game::SceneManager::ResetInstance();
        game::TimerManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AssetManager::ResetInstance();
        game::AppHooks::Reset();
        game::GlobalVariable::isResourcePath = true;
        eng::Time::Reset();
    }

    // With the default step, ten frames make one second of game time.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            world->Step(dt);
    }

    // Every hook records its name into `calls`; loadAllTables keeps `done` for the test.
    void RecordAllHooks() {
        auto& h = game::AppHooks::Current();
        // The name is copied into the inner lambda because the hook runs long after rec has
        // returned.
        auto rec = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        h.initLocalisation = rec("initLocalisation");
        h.refreshConfigStrings = rec("refreshConfigStrings");
        h.openLoadingScreen = rec("openLoadingScreen");
        h.closeLoadingScreen = rec("closeLoadingScreen");
        h.openStartMenu = rec("openStartMenu");
        h.saveRunInProgress = rec("saveRunInProgress");
        h.saveUnsavedProgress = rec("saveUnsavedProgress");
        h.stopBackgroundMusic = rec("stopBackgroundMusic");
        h.openDayChangeFade = [this](float s) { calls.push_back("fade " + std::to_string(s)); };
        // No update server: the check is over at once.
        h.checkForUpdate = [this](std::function<void()> done) {
            calls.push_back("checkForUpdate");
            done();
        };
        // The callback is only stored, which lets a test look at the state while tables are still
        // loading and then finish the load itself.
        h.loadAllTables = [this](std::function<void()> done) {
            calls.push_back("loadAllTables");
            tablesDone = std::move(done);
        };
    }

    eng::LogCapture log;
    std::map<std::string, std::string> scenes;
    std::unique_ptr<eng::World> world;
    std::vector<std::string> calls;
    std::function<void()> tablesDone;
};

}  // namespace apptest
