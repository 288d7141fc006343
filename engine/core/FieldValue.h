#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// One value of a component field in a node template.
struct FieldValue {
    enum class Kind { String, Identifier, Number, Bool, Vector, Color, NodePath, List };

    Kind kind = Kind::String;
    // String and Identifier text, or the path of a NodePath ("@a/b" holds "a/b").
    std::string text;
    double number = 0.0;
    // The number was written without a fraction or exponent.
    bool isInteger = false;
    bool boolean = false;
    // Vector components, 2 to 4 of them.
    std::vector<double> vector;
    eng::Color color;
    std::vector<FieldValue> list;
    // The line the value was written on (1-based), for messages.
    int line = 0;

    static const char* KindName(Kind kind);
};

}  // namespace eng
