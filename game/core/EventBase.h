#pragma once

#include <any>
#include <vector>

#include "engine/core/Callback.h"

namespace game {

// An event payload: any value, or none.
using EventParam = std::any;

// A handler with identity: two handlers bound to the same method of the same object are equal,
// so adding one twice keeps one copy.
using HandlerEvent = eng::Callback<void(const EventParam&)>;

// The handlers of one event id, run in the order they were first added.
class EventBase {
  public:
    // Appends the handler; a handler equal to one in the list, or no handler, is ignored.
    void AddEvent(const HandlerEvent& handle);
    // Removes the first equal handler; the number of handlers left.
    int DelEvent(const HandlerEvent& handle);
    // Runs every handler with `param`. A handler added meanwhile runs in this run too; a handler
    // removed meanwhile does not run later in it. A handler's exception ends the run and reaches
    // the caller.
    void Execute(const EventParam& param);

    int Count() const { return liveCount_; }
    bool Contains(const HandlerEvent& handle) const;

  private:
    struct RunScope;
    void Compact();

    // Removed handlers leave an empty slot while a run is under way; the slots are dropped
    // when the outermost run ends.
    std::vector<HandlerEvent> m_HandlerStore;
    int liveCount_ = 0;
    int runDepth_ = 0;
    bool hasEmptySlots_ = false;
};

}  // namespace game
