#pragma once

#include <string>

namespace eng {

// Pointer input as the front end reports it, in screen pixels (origin top-left, y down).
// Mouse and touch both arrive as pointers; the mouse is pointer 0.
struct PointerEvent {
    enum class Type { Down, Up, Move, Cancel };
    Type type = Type::Move;
    int pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// A key, named as the front end names it ("Escape", "F11", "`", "Return", "a" ...).
struct KeyEvent {
    std::string key;
    bool down = true;
};

// Text typed by the player (UTF-8), for text fields such as the developer console.
struct TextInputEvent {
    std::string utf8;
};

}  // namespace eng
