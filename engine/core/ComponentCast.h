#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// dynamic_cast<T*> of a component (T a component class or an interface one implements), learnt once
// for each concrete class: where a class's T part sits from its Component part never changes, and
// the casts made over whole subtrees would otherwise walk the class hierarchy, comparing type
// names, for every component. Main thread only, like the tree.
template <typename T>
T* ComponentCast(Component* component) {
    if (!component)
        return nullptr;
    struct Known {
        const std::type_info* type;
        // From the Component part to the T part; a class that is no T has none.
        std::ptrdiff_t offset;
        bool isT;
    };
    // Never destroyed: components that outlive main are still looked up as they go.
    static std::vector<Known>& known = *new std::vector<Known>();
    const std::type_info* type = &typeid(*component);
    for (const Known& k : known) {
        if (k.type == type)
            return k.isT ? reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(component) +
                                                k.offset)
                         : nullptr;
    }
    T* cast = dynamic_cast<T*>(component);
    const std::ptrdiff_t offset =
        cast ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(cast) -
                                           reinterpret_cast<std::uintptr_t>(component))
             : 0;
    known.push_back({type, offset, cast != nullptr});
    return cast;
}

}  // namespace eng
