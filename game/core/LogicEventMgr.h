#pragma once

#include "game/app/Singleton.h"
#include "game/core/EventBase.h"
#include "game/core/FixedEventTable.h"

namespace game {

// Input events of the logic steps.
enum class ELoigc_Event : int {
    Camera_HitClick = 0,
    Camera_HitTarget = 1,
    Camera_HitTrigger = 2,
    Camera_HitMove = 3,
    Camera_Double = 4,
};

// A bus with one entry per ELoigc_Event value; other values are logged and change nothing.
class LogicEventMgr : public Singleton<LogicEventMgr> {
  public:
    LogicEventMgr();

    void RegisterLogicEvent(ELoigc_Event eEvent, const HandlerEvent& handler);
    void UnRegisterLogicEvent(ELoigc_Event eEvent, const HandlerEvent& handler);
    void ExecuteLogicEvent(ELoigc_Event eEvent, const EventParam& param = {});
    EventBase* GetLogicEvent(ELoigc_Event eEvent);

  private:
    FixedEventTable<ELoigc_Event> m_LogicEventDic;
};

}  // namespace game
