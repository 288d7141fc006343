/*
 * Maps integer ids to handler lists that are made by the first registration and erased with the
 * last handler.
 */
#include "game/core/GameEventMgr.h"

namespace game {

void GameEventMgr::RegisterEvent(int eEvent, const HandlerEvent& handler) {
    if (!handler)
        return;
    auto& entry = m_UIEventDic[eEvent];
    if (!entry)
        entry = std::make_shared<EventBase>();
    entry->AddEvent(handler);
}

void GameEventMgr::UnRegisterEvent(int eEvent, const HandlerEvent& handler) {
    const auto found = m_UIEventDic.find(eEvent);
    if (found == m_UIEventDic.end())
        return;
    // If this empties an entry during its own run, registering the id again makes a new list, and
    // the handlers there wait for the next ExecuteEvent.
    if (found->second->DelEvent(handler) == 0)
        m_UIEventDic.erase(found);
}

void GameEventMgr::ExecuteEvent(int eEvent, const EventParam& param) {
    const auto found = m_UIEventDic.find(eEvent);
    if (found == m_UIEventDic.end())
        return;
    // Handlers may add or erase map entries, so `found` is not used once they run.
    const std::shared_ptr<EventBase> event = found->second;
    event->Execute(param);
}

EventBase* GameEventMgr::GetEvent(int eEvent) const {
    const auto found = m_UIEventDic.find(eEvent);
    return found == m_UIEventDic.end() ? nullptr : found->second.get();
}

void GameEventMgr::CleanAllEvent() {
    m_UIEventDic.clear();
}

}  // namespace game
