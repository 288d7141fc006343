#pragma once

#include <map>
#include <memory>

#include "game/app/LogicSceneBase.h"
#include "game/app/Singleton.h"

namespace game {

enum eLogicStep : int {
    Logic_Null = -1,
    Logic_Login = 0,
    Logic_Main = 1,
    Logic_Battle = 2,
    Logic_Max = 3,
};

// Switches between the logic steps and ticks the active one.
class GameManager : public Singleton<GameManager> {
  public:
    GameManager();

    void RequestChangeLogic(eLogicStep nextStep, bool isLoading);
    void ChangeLogic() { ChangeLogicStep(m_NextStep); }
    void UILoadCallBack() { ChangeLogicStep(m_NextStep); }
    void ChangeLogicStep(eLogicStep step);

    eLogicStep GetCurrntStep() const { return m_CurStep; }
    eLogicStep GetLastScene() const { return m_eLastStep; }
    eLogicStep NextStep() const { return m_NextStep; }
    LogicSceneBase* GetLogicScene(eLogicStep type) const;
    // The active step, or null when none is active.
    LogicSceneBase* CurScene() const { return GetLogicScene(m_CurStep); }

    void Tick();

    // Replaces the step object of `type` (tests put doubles in).
    void SetLogicScene(eLogicStep type, std::unique_ptr<LogicSceneBase> scene);

  private:
    eLogicStep m_CurStep = Logic_Null;
    eLogicStep m_NextStep = Logic_Null;
    eLogicStep m_eLastStep = Logic_Null;
    std::map<eLogicStep, std::unique_ptr<LogicSceneBase>> m_LogicScene;
};

}  // namespace game
