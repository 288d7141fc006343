#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace game {

// What a delay of the rules runs once. Kept inside the delay when small, as nearly every one
// is (a card or the rules captured), so making a delay allocates nothing. Move-only.
class DelayAction {
  public:
    DelayAction() = default;
    // Made from any callable, as a std::function is, so callers pass their lambdas as before.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, DelayAction> &&
                                                std::is_invocable_v<std::decay_t<F>&>>>
    DelayAction(F&& action) {
        using Held = std::decay_t<F>;
        if constexpr (kFits<Held>) {
            new (buffer_) Held(std::forward<F>(action));
            ops_ = &kInlineOps<Held>;
        } else {
            *reinterpret_cast<Held**>(buffer_) = new Held(std::forward<F>(action));
            ops_ = &kHeapOps<Held>;
        }
    }
    DelayAction(DelayAction&& other) noexcept { Take(other); }
    DelayAction& operator=(DelayAction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    DelayAction(const DelayAction&) = delete;
    DelayAction& operator=(const DelayAction&) = delete;
    ~DelayAction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(buffer_); }

  private:
    static constexpr std::size_t kInline = 48;

    struct Ops {
        void (*call)(void* held);
        // Moves the held action from one buffer into another, leaving the first empty.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* held) noexcept;
    };

    template <class Held>
    static constexpr bool kFits =
        sizeof(Held) <= kInline &&
        alignof(Held) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Held>;

    template <class Held>
    static constexpr Ops kInlineOps{
        [](void* held) { (*std::launder(static_cast<Held*>(held)))(); },
        [](void* from, void* to) noexcept {
            Held* source = std::launder(static_cast<Held*>(from));
            new (to) Held(std::move(*source));
            source->~Held();
        },
        [](void* held) noexcept { std::launder(static_cast<Held*>(held))->~Held(); }};

    template <class Held>
    static constexpr Ops kHeapOps{[](void* held) { (**static_cast<Held**>(held))(); },
                                  [](void* from, void* to) noexcept {
                                      *static_cast<Held**>(to) = *static_cast<Held**>(from);
                                  },
                                  [](void* held) noexcept { delete *static_cast<Held**>(held); }};

    void Take(DelayAction& other) noexcept {
        ops_ = other.ops_;
        if (ops_)
            ops_->move(other.buffer_, buffer_);
        other.ops_ = nullptr;
    }
    void Reset() noexcept {
        if (ops_)
            ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace game
