#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "engine/media/FrontEnd.h"

namespace eng {

// The input of the desktop window beyond the left button and the keyboard: the mouse wheel,
// the right button and game controllers (SDL's game controller API, plugged in and out while
// the game runs). Controllers arrive as the keys their buttons stand for (see KeyEvent).
class SdlInput {
  public:
    // Window coordinates to drawable pixels.
    using ToDrawable = std::function<Vec2(int x, int y)>;

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles the event when it is one of these; false for every other event.
    bool Handle(const SDL_Event& event, const FrontEndHooks& hooks, const ToDrawable& toDrawable);

    int ControllerCount() const { return static_cast<int>(controllers_.size()); }

  private:
    struct Stick {
        // -1, 0 or 1 on each axis once past the threshold.
        int x = 0;
        int y = 0;
    };

    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void Axis(const SDL_ControllerAxisEvent& axis, const FrontEndHooks& hooks);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_JoystickID, Stick> sticks_;
};

// The key a controller button stands for, or empty for buttons the game does not use.
const char* KeyOfControllerButton(int button);

// The stick position that counts as a push (of SDL's -32768 to 32767), and the one below which
// it counts as let go.
inline constexpr int kStickPush = 16000;
inline constexpr int kStickRelease = 8000;

}  // namespace eng
