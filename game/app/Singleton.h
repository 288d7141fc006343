#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace game {

inline constexpr const char* kSingletonGuardMessage =
    "You have tried to create a new singleton class where you should have instanced it. "
    "Replace your \"new class()\" with \"class.Instance\"";

// Lazily created singleton base; T derives from Singleton<T> and has a default constructor.
// Instances live until the process ends and are never destroyed at exit, so no singleton can
// outlive another that it uses in its destructor.
// Constructing T directly while an instance exists throws with the guard message.
template <typename T>
class Singleton {
  public:
    static T& Instance() {
        T* existing = s_instance.load(std::memory_order_acquire);
        if (existing)
            return *existing;
        std::lock_guard lock(s_mutex);
        existing = s_instance.load(std::memory_order_relaxed);
        if (!existing) {
            existing = new T();
            s_instance.store(existing, std::memory_order_release);
        }
        return *existing;
    }

    static bool HasInstance() { return s_instance.load(std::memory_order_acquire) != nullptr; }

    // Drops the instance so the next Instance() builds a fresh one. Tests only: nothing else
    // may hold a reference across this call.
    static void ResetInstance() {
        std::lock_guard lock(s_mutex);
        delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() {
        if (s_instance.load(std::memory_order_acquire) != nullptr) {
            throw std::logic_error(kSingletonGuardMessage);
        }
    }
    virtual ~Singleton() = default;

  private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_mutex;
};

}  // namespace game
