#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

// The identity every node and component carries: a slot in a process-wide table plus the
// generation of that slot. A freed slot is reused with a new generation, so a handle made
// before the free never reaches the new occupant. Main thread only.
struct HandleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is the null handle

    friend bool operator==(const HandleId&, const HandleId&) = default;
};

class Object;

namespace detail {

struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Made before any code runs and never destroyed: a lookup (every component on every frame) has
// no guard to pass, and objects that outlive main still find the table when they go.
template <typename T>
union NeverDestroyed {
    constexpr NeverDestroyed() : value() {}
    ~NeverDestroyed() {}
    T value;
};

inline NeverDestroyed<std::vector<HandleSlot>> handleSlots;

}  // namespace detail

class Object {
  public:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    HandleId Handle() const { return handle_; }
    // False from the moment the object is destroyed (before its memory is freed).
    bool IsAlive() const { return handle_.generation != 0; }

    // The live object behind `id`, or null when it was destroyed or the slot was reused.
    static Object* Lookup(HandleId id) {
        const std::vector<detail::HandleSlot>& slots = detail::handleSlots.value;
        if (id.generation == 0 || id.slot >= slots.size())
            return nullptr;
        const detail::HandleSlot& slot = slots[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Live objects in the table; for leak checks in tests.
    static int LiveCount();

  protected:
    // Ends the identity now: every handle to this object reads as dead from here on.
    void ReleaseHandle();

  private:
    HandleId handle_;
};

// A weak handle: answers "is it still alive?" and gives the object while it is.
// T derives from Object. Converts from T* and from handles of derived types.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Handle() : HandleId{}) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null once it is destroyed.
    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    T* operator->() const { return Get(); }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    // True for a handle that was made from an object (alive or not).
    bool IsSet() const { return id_.generation != 0; }
    HandleId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref&, const Ref&) = default;

  private:
    HandleId id_;
};

class Node;
class Component;
using NodeRef = Ref<Node>;
template <typename T = Component>
using ComponentRef = Ref<T>;

}  // namespace eng
