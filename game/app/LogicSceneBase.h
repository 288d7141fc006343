#pragma once

#include <string>

namespace game {

// One logic step of the game. Each step owns one engine scene; it becomes initialised (and is
// ticked) once the engine reports that scene loaded, and stops being ticked when deactivated.
class LogicSceneBase {
  public:
    virtual ~LogicSceneBase() = default;

    virtual void OnInit() { isInit = true; }
    virtual void OnRelease();
    virtual void Active() {}
    virtual void Deactive();
    virtual void Tick() {}
    virtual void OnLevelLoadProgress(float progress) { (void)progress; }
    virtual void LoadSceneProgress(float progress) { OnLevelLoadProgress(progress); }
    virtual void LoadSceneFinish() {}

    void LoadScene(const std::string& name);
    void OnLevelLoadEnd(int level);

    int m_nSceneId = -1;
    // Reserved id of a step screen resource; nothing assigns it.
    int m_nUIResId = -1;
    bool isInit = false;
};

}  // namespace game
