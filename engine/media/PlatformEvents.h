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

// A turn of the mouse wheel over the screen point (x, y) in pixels: dy > 0 away from the
// player (scroll up), dx > 0 to the right, in notches.
struct WheelEvent {
    float x = 0.0f;
    float y = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

// A key, named as the front end names it ("Escape", "F11", "`", "Return", "a" ...). Game
// controllers arrive as keys too: the d-pad and stick as "Up", "Down", "Left", "Right", A as
// "Return", B as "Backspace", Start as "Escape".
struct KeyEvent {
    std::string key;
    bool down = true;
};

// Text typed by the player (UTF-8), for text fields such as the developer console.
struct TextInputEvent {
    std::string utf8;
};

}  // namespace eng
