#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The driver: the one component through which the engine hands control to the game. It sits
// on the node "AppMain" of the first scene, survives scene loads and runs, every frame, the
// main step (asset loader, logic step) and then the timer service.
class AppMain : public eng::Cloneable<AppMain> {
  public:
    // The driver, set when the engine creates it.
    static AppMain* Singleton();

    std::string_view TypeName() const override { return "AppMain"; }

    // Starts the engine's asynchronous load of a scene, replacing the current one; completion
    // arrives through the scene-loaded notification.
    void LoadLevelAsync(const std::string& name);
    // Runs `callback` once after `timeSecond` seconds of scaled game time.
    void Invoketmp(std::function<void()> callback, float timeSecond);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnLevelWasLoaded(int level) override;
};

// Registers the app frame's components ("AppMain", "DoNotDestory", "GameStartLogic") for
// scene and template files.
void RegisterAppComponents();

}  // namespace game
