#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct FreeSlots {
    std::vector<std::uint32_t> slots;
    int live = 0;
};

// Never destroyed, like the slots themselves.
detail::NeverDestroyed<FreeSlots> freeList;
FreeSlots& freeSlots = freeList.value;

HandleId Allocate(Object* object) {
    std::vector<detail::HandleSlot>& slots = detail::handleSlots.value;
    // Slot 0 is never used, so a zeroed HandleId is always null.
    if (slots.empty())
        slots.emplace_back();
    std::uint32_t index;
    if (!freeSlots.slots.empty()) {
        index = freeSlots.slots.back();
        freeSlots.slots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    ++freeSlots.live;
    return {index, slots[index].generation};
}

void Release(HandleId id) {
    detail::HandleSlot& slot = detail::handleSlots.value[id.slot];
    slot.object = nullptr;
    // Generation 0 marks the null handle, so wrap past it.
    if (++slot.generation == 0)
        slot.generation = 1;
    freeSlots.slots.push_back(id.slot);
    --freeSlots.live;
}

}  // namespace

Object::Object() : handle_(Allocate(this)) {}

Object::Object(const Object&) : handle_(Allocate(this)) {}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    if (handle_.generation == 0)
        return;
    Release(handle_);
    handle_ = {};
}

int Object::LiveCount() {
    return freeSlots.live;
}

}  // namespace eng
