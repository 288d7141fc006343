#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct HandleTable {
    // Slot 0 is never used, so a zeroed HandleId is always null.
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    int live = 0;

    HandleId Allocate(Object* object) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = object;
        ++live;
        return {index, slots[index].generation};
    }

    void Release(HandleId id) {
        Slot& slot = slots[id.slot];
        slot.object = nullptr;
        // Generation 0 marks the null handle, so wrap past it.
        if (++slot.generation == 0)
            slot.generation = 1;
        freeSlots.push_back(id.slot);
        --live;
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() : handle_(Table().Allocate(this)) {}

Object::Object(const Object&) : handle_(Table().Allocate(this)) {}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    if (handle_.generation == 0)
        return;
    Table().Release(handle_);
    handle_ = {};
}

Object* Object::Lookup(HandleId id) {
    if (id.generation == 0)
        return nullptr;
    auto& slots = Table().slots;
    if (id.slot >= slots.size())
        return nullptr;
    const Slot& slot = slots[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
}

int Object::LiveCount() {
    return Table().live;
}

}  // namespace eng
