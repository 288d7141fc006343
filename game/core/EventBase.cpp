/*
 * Holds an ordered handler list that may be changed by the handlers it is running. Execute counts
 * nested runs through RunScope; while the count is above zero, DelEvent empties slots instead of
 * erasing them, and the outermost scope compacts the list.
 */
#include "game/core/EventBase.h"

#include <algorithm>

namespace game {

// The destructor does the clean-up, so the depth is also restored when a handler throws.
struct EventBase::RunScope {
    EventBase& event;
    explicit RunScope(EventBase& e) : event(e) { ++event.runDepth_; }
    ~RunScope() {
        if (--event.runDepth_ == 0 && event.hasEmptySlots_)
            event.Compact();
    }
};

bool EventBase::Contains(const HandlerEvent& handle) const {
    return handle &&
           std::find(m_HandlerStore.begin(), m_HandlerStore.end(), handle) != m_HandlerStore.end();
}

void EventBase::AddEvent(const HandlerEvent& handle) {
    if (!handle || Contains(handle))
        return;
    m_HandlerStore.push_back(handle);
    ++liveCount_;
}

int EventBase::DelEvent(const HandlerEvent& handle) {
    if (!handle)
        return liveCount_;
    const auto found = std::find(m_HandlerStore.begin(), m_HandlerStore.end(), handle);
    if (found == m_HandlerStore.end())
        return liveCount_;
    // Erasing now would shift later handlers under Execute's index: removing slot 0 while it runs
    // would make the loop skip the old slot 1.
    if (runDepth_ > 0) {
        *found = nullptr;
        hasEmptySlots_ = true;
    } else {
        m_HandlerStore.erase(found);
    }
    return --liveCount_;
}

void EventBase::Execute(const EventParam& param) {
    RunScope scope(*this);
    // An index and a fresh size() are used because AddEvent may reallocate the vector during the
    // loop.
    for (std::size_t i = 0; i < m_HandlerStore.size(); ++i) {
        if (!m_HandlerStore[i])
            continue;
        // A copy, so the handler survives removing itself while it runs.
        const HandlerEvent handler = m_HandlerStore[i];
        handler(param);
    }
}

void EventBase::Compact() {
    std::erase_if(m_HandlerStore, [](const HandlerEvent& h) { return !h; });
    hasEmptySlots_ = false;
}

}  // namespace game
