#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NodeTemplate.h"

namespace eng {

// Names of an enum's values as templates write them.
template <typename E>
using EnumNames = std::initializer_list<std::pair<std::string_view, E>>;

// Reads an identifier field into an enum; a name outside `names` is a FieldError listing the
// names that are allowed.
template <typename E>
void ReadEnum(ComponentFields& fields, std::string_view field, E& out, EnumNames<E> names) {
    if (!fields.Has(field))
        return;
    std::string text;
    fields.Read(field, text);
    std::string allowed;
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return;
        }
        if (!allowed.empty())
            allowed += ", ";
        allowed += name;
    }
    fields.Fail(field, "unknown value \"" + text + "\" (expected one of " + allowed + ")");
}

template <typename E>
void WriteEnum(FieldWriter& out, std::string_view field, E value, EnumNames<E> names) {
    for (const auto& [name, v] : names) {
        if (v == value) {
            out.WriteIdentifier(field, name);
            return;
        }
    }
}

}  // namespace eng
