#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "game/app/Singleton.h"

namespace game {

// Thrown when an event is triggered with arguments its listener does not take.
class EventCastError : public std::bad_cast {
  public:
    explicit EventCastError(std::string eventType);
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A bus keyed by event name with one listener per name, taking zero to four typed arguments.
class EventManager : public Singleton<EventManager> {
  public:
    template <typename... Args>
    using Listener = std::function<void(Args...)>;

    EventManager() = default;

    // Stores the listener unless the name already has one; the first listener stays.
    template <typename... Args>
    void AddEventListener(const std::string& eventType,
                          std::type_identity_t<Listener<Args...>> handler) {
        static_assert(sizeof...(Args) <= 4, "listeners take at most four arguments");
        if (!handler)
            return;
        std::lock_guard lock(mutex_);
        registedCallbacks.try_emplace(
            eventType, std::make_shared<const TypedListener<Args...>>(std::move(handler)));
    }

    // Calls the listener without arguments; a listener taking arguments is not called.
    void TriggerEvent(const std::string& eventType);

    // Calls the listener with these arguments; throws EventCastError when the stored listener
    // takes other arguments. Argument types are given explicitly: TriggerEvent<int>("x", 1).
    template <typename... Args>
    requires(sizeof...(Args) >= 1 &&
             sizeof...(Args) <= 4) void TriggerEvent(const std::string& eventType,
                                                     std::type_identity_t<Args>... args) {
        const std::shared_ptr<const ListenerBase> stored = Find(eventType);
        if (!stored)
            return;
        const auto* typed = dynamic_cast<const TypedListener<Args...>*>(stored.get());
        if (!typed)
            throw EventCastError(eventType);
        typed->function(std::forward<Args>(args)...);
    }

    void RemoveEventListener(const std::string& eventType);
    bool IsHaveEvent(const std::string& eventType) const;
    void Cleanup();

  private:
    struct ListenerBase {
        virtual ~ListenerBase() = default;
    };
    template <typename... Args>
    struct TypedListener : ListenerBase {
        explicit TypedListener(Listener<Args...> f) : function(std::move(f)) {}
        Listener<Args...> function;
    };

    // Listeners run outside the lock, from a shared copy, so that one may trigger, add or
    // remove listeners, itself included.
    std::shared_ptr<const ListenerBase> Find(const std::string& eventType) const;

    std::unordered_map<std::string, std::shared_ptr<const ListenerBase>> registedCallbacks;
    mutable std::mutex mutex_;
};

}  // namespace game
