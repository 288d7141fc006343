#pragma once

#include <memory>
#include <unordered_map>

#include "game/app/Singleton.h"
#include "game/core/EventBase.h"

namespace game {

// The live event bus, keyed by integer event ids. Silent: unknown ids are ignored.
class GameEventMgr : public Singleton<GameEventMgr> {
  public:
    GameEventMgr() = default;

    // Adds the handler to the id's list, creating the entry on first use.
    void RegisterEvent(int eEvent, const HandlerEvent& handler);
    // Removes the handler; the id's entry goes when its last handler does.
    void UnRegisterEvent(int eEvent, const HandlerEvent& handler);
    void ExecuteEvent(int eEvent, const EventParam& param = {});
    // The id's handlers, or null when the id has no entry.
    EventBase* GetEvent(int eEvent) const;
    void CleanAllEvent();

  private:
    // Shared so that an entry removed by one of its own handlers lives until its run ends.
    std::unordered_map<int, std::shared_ptr<EventBase>> m_UIEventDic;
};

}  // namespace game
