#pragma once

#include <optional>
#include <string>

#include "game/app/LogicSceneBase.h"

namespace eng {
class Node;
}

namespace game {

class Timer;

// The login step: registered, never requested by the game.
class LoginSceneLogic : public LogicSceneBase {
  public:
    void Active() override { LoadScene("LoginScene"); }
};

// The main step: every screen of the game lives in its scene. Its initialisation loads the
// tables and, once they are in, fades over to the start menu.
class LogicMainScene : public LogicSceneBase {
  public:
    static LogicMainScene* MainScene();

    void Active() override;
    void OnInit() override;
    void Deactive() override;
    // While loading: a table that cannot load ends the start-up with a message.
    void Tick() override;

    bool bshowLoading = false;
    float maxLoading = 0.1f;
    bool bShowMain = false;
    float loadingValue = 0.0f;
    eng::Node* cameraTarget = nullptr;

  private:
    void OnAllTablesLoaded();
    void OnShowStartMenu(Timer& timer);
    // True (after telling the player) when `problem` names a file.
    bool FailedOn(const std::optional<std::string>& problem);

    bool failed_ = false;
};

// The battle step: registered, never requested; its loading progress is simulated.
class LogicBattleScene : public LogicSceneBase {
  public:
    void Active() override { LoadScene("BattleScene"); }
    void OnInit() override;
    void Deactive() override;
    void Tick() override { UpdateLoadProgress(); }
    void LoadSceneFinish() override;
    void UpdateLoadProgress();

    int count = 0;
    int AllCount = 40;
    int MaxCount = 40;
    float fprogress = 0.0f;
    bool isLoading = true;
};

}  // namespace game
