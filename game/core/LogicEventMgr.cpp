/*
 * Routes logic events to handler lists whose keys are all created in the constructor. Each call
 * looks its key up in the table and forwards to the EventBase found. A missing key is logged as an
 * error on registration, where the handler is dropped, and as a warning on removal or execution.
 */
#include "game/core/LogicEventMgr.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace game {
namespace {

std::string Failure(std::string_view text, ELoigc_Event eEvent) {
    return KeyFailureText(text, static_cast<int>(eEvent));
}

}  // namespace

LogicEventMgr::LogicEventMgr() {
    // Walks the enum as integers 0 to 4, so its values must stay contiguous. An enumerator added
    // after Camera_Double gets no entry until the upper bound is moved.
    for (int value = static_cast<int>(ELoigc_Event::Camera_HitClick);
         value <= static_cast<int>(ELoigc_Event::Camera_Double); ++value) {
        m_LogicEventDic.AddKey(static_cast<ELoigc_Event>(value));
    }
}

void LogicEventMgr::RegisterLogicEvent(ELoigc_Event eEvent, const HandlerEvent& handler) {
    if (EventBase* event = m_LogicEventDic.Find(eEvent))
        event->AddEvent(handler);
    else
        eng::Log::Error(Failure("RegisterLogicEvent failed! Event: ", eEvent));
}

void LogicEventMgr::UnRegisterLogicEvent(ELoigc_Event eEvent, const HandlerEvent& handler) {
    if (EventBase* event = m_LogicEventDic.Find(eEvent))
        event->DelEvent(handler);
    else
        eng::Log::Warning(Failure("UnRegisterLogicEvent failed! Event: ", eEvent));
}

void LogicEventMgr::ExecuteLogicEvent(ELoigc_Event eEvent, const EventParam& param) {
    if (EventBase* event = m_LogicEventDic.Find(eEvent))
        event->Execute(param);
    else
        eng::Log::Warning(Failure("ExecuteLogicEvent failed! Evnet: ", eEvent));
}

// Gives null for a value outside the table, without logging.
EventBase* LogicEventMgr::GetLogicEvent(ELoigc_Event eEvent) {
    return m_LogicEventDic.Find(eEvent);
}

}  // namespace game
