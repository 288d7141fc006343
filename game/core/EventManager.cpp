/*
 * Stores one type-erased listener per event name and recovers its signature by dynamic_cast when
 * triggered. The mutex guards only the map, so a listener already fetched by Find still runs after
 * RemoveEventListener or Cleanup.
 */
#include "game/core/EventManager.h"

namespace game {

EventCastError::EventCastError(std::string eventType)
    : message_("EventManager.TriggerEvent: the listener of event [" + eventType +
               "] takes other arguments") {}

void EventManager::TriggerEvent(const std::string& eventType) {
    // This copy keeps the listener alive if it removes itself. An unknown name gives null, which
    // the cast passes through as null.
    const std::shared_ptr<const ListenerBase> stored = Find(eventType);
    if (const auto* typed = dynamic_cast<const TypedListener<>*>(stored.get()))
        typed->function();
}

std::shared_ptr<const EventManager::ListenerBase> EventManager::Find(
    const std::string& eventType) const {
    std::lock_guard lock(mutex_);
    const auto found = registedCallbacks.find(eventType);
    return found == registedCallbacks.end() ? nullptr : found->second;
}

void EventManager::RemoveEventListener(const std::string& eventType) {
    std::lock_guard lock(mutex_);
    registedCallbacks.erase(eventType);
}

bool EventManager::IsHaveEvent(const std::string& eventType) const {
    std::lock_guard lock(mutex_);
    return registedCallbacks.contains(eventType);
}

void EventManager::Cleanup() {
    std::lock_guard lock(mutex_);
    registedCallbacks.clear();
}

}  // namespace game
