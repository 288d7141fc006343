/*
 * Forwards message events to the handler list of their id and logs ids that have none.
 */
#include "game/core/MessageEventMgr.h"

#include "engine/core/Log.h"

namespace game {

// Find only looks up and does not insert, so registering cannot create an id; the handler is
// dropped after the error is logged.
void MessageEventMgr::RegisterMsgEvent(int iMsgID, const HandlerEvent& handler) {
    if (EventBase* event = m_MsgEventDic.Find(iMsgID))
        event->AddEvent(handler);
    else
        eng::Log::Error(KeyFailureText("RegisterMsgEvent failed! ID: ", iMsgID));
}

void MessageEventMgr::UnRegisterMsgEvent(int iMsgID, const HandlerEvent& handler) {
    if (EventBase* event = m_MsgEventDic.Find(iMsgID))
        event->DelEvent(handler);
    else
        eng::Log::Warning(KeyFailureText("UnRegisterMsgEvent failed! ID: ", iMsgID));
}

void MessageEventMgr::ExecuteMsgEvent(int iMsgID, const EventParam& Msg) {
    if (EventBase* event = m_MsgEventDic.Find(iMsgID))
        event->Execute(Msg);
    else
        eng::Log::Warning(KeyFailureText("ExecuteMsgEvent failed! ID: ", iMsgID));
}

// Unlike the calls above, a lookup of an unknown id is silent and gives null, which callers must
// check.
EventBase* MessageEventMgr::GetMsgEvent(int iMsgID) {
    return m_MsgEventDic.Find(iMsgID);
}

}  // namespace game
