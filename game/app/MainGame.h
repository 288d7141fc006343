#pragma once

#include <exception>
#include <functional>

#include "engine/core/Object.h"
#include "game/app/Singleton.h"

namespace eng {
class Node;
}

namespace game {

class AppMain;

// Fans the frame out to the asset loader and the logic steps, and carries the app's
// start-up and quit.
class MainGame : public Singleton<MainGame> {
  public:
    virtual ~MainGame() = default;

    void OnStart(eng::Node* p_mainObj, AppMain* p_main);
    // The per-frame step: the asset loader's tick, then the active logic step. An exception
    // escaping either skips the rest of this step and is reported.
    void Tick();
    virtual void ExceptionProcessor(const std::exception& e);

    void OnApplicationQuit();
    void OnApplicationPause(bool pause) { (void)pause; }
    void OnExitCallBack(bool ok);

    eng::NodeRef MainObject;
    eng::Ref<AppMain> MainScript;
    std::function<void()> CallbackOnQuit;
};

// The "[Application Update] " line for an exception: its message, a blank and where it came
// from (the exception's type, as C++ keeps no stack trace with it).
std::string ApplicationUpdateErrorText(const std::exception& e);

}  // namespace game
