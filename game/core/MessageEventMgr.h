#pragma once

#include "game/app/Singleton.h"
#include "game/core/EventBase.h"
#include "game/core/FixedEventTable.h"

namespace game {

// The bus for server messages of the network client, one entry per server-to-client message
// id. No message ids are defined, so every id is outside its set and is logged.
class MessageEventMgr : public Singleton<MessageEventMgr> {
  public:
    MessageEventMgr() = default;

    void RegisterMsgEvent(int iMsgID, const HandlerEvent& handler);
    void UnRegisterMsgEvent(int iMsgID, const HandlerEvent& handler);
    void ExecuteMsgEvent(int iMsgID, const EventParam& Msg = {});
    EventBase* GetMsgEvent(int iMsgID);

  private:
    FixedEventTable<int> m_MsgEventDic;
};

}  // namespace game
