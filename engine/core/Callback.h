#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

// A callable with an identity, like a delegate: two callbacks bound to the same method of the
// same object compare and hash equal; a callback made from a closure equals only its copies.
// Registries keyed by callbacks (timers, event handlers) rely on this.
template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // Bound to `method` of `target`; the identity is the pair (target, method).
    template <typename T>
    Callback(T* target, R (T::*method)(Args...)) {
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer too large");
        target_ = target;
        std::memcpy(method_.data(), &method, sizeof(method));
        invoke_ = std::make_shared<Invoker>([target, method](Args... args) -> R {
            return (target->*method)(std::forward<Args>(args)...);
        });
    }

    // A free function; the identity is the function.
    static Callback Function(R (*function)(Args...)) {
        Callback c;
        std::memcpy(c.method_.data(), &function, sizeof(function));
        c.invoke_ = std::make_shared<Invoker>(function);
        return c;
    }

    // A fresh closure: unique, equal only to copies of this callback.
    template <typename F>
    static Callback Closure(F&& function) {
        Callback c;
        c.closureId_ = NextClosureId();
        c.invoke_ = std::make_shared<Invoker>(std::forward<F>(function));
        return c;
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const { return (*invoke_)(std::forward<Args>(args)...); }

    // The bound object, or null for functions and closures.
    const void* Target() const { return target_; }

    bool operator==(const Callback& other) const {
        return target_ == other.target_ && method_ == other.method_ &&
               closureId_ == other.closureId_ && (invoke_ == nullptr) == (other.invoke_ == nullptr);
    }

    std::size_t Hash() const {
        std::size_t h = std::hash<const void*>{}(target_);
        for (unsigned char b : method_)
            h = h * 131 + b;
        return h ^ (std::hash<std::uint64_t>{}(closureId_) << 1);
    }

  private:
    using Invoker = std::function<R(Args...)>;
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    static std::uint64_t NextClosureId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    const void* target_ = nullptr;
    std::array<unsigned char, kMethodBytes> method_{};
    std::uint64_t closureId_ = 0;
    std::shared_ptr<const Invoker> invoke_;
};

template <typename Signature>
struct CallbackHash {
    std::size_t operator()(const Callback<Signature>& c) const { return c.Hash(); }
};

}  // namespace eng

template <typename Signature>
struct std::hash<eng::Callback<Signature>> {
    std::size_t operator()(const eng::Callback<Signature>& c) const { return c.Hash(); }
};
