/*
 * Turns SDL wheel, right-button and controller events into front-end hook calls, and tells the
 * caller through its result whether an event was dealt with. Controllers are opened and closed as
 * SDL reports them, and are kept by instance id, which also keys the stick positions. Buttons and
 * the left stick both end up as named key events, so the receiver of onKey sees presses and
 * releases in the same form. Controller events need the subsystem that the constructor starts.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {

const char* KeyOfControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_A:
            return "Return";
        case SDL_CONTROLLER_BUTTON_B:
            return "Backspace";
        case SDL_CONTROLLER_BUTTON_START:
            return "Escape";
        default:
            return "";
    }
}

// A failed start leaves started_ false, so the destructor does not quit a subsystem this object
// never started.
SdlInput::SdlInput() {
    // Without controller support the mouse and keyboard still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
        return;
    }
    started_ = true;
}

SdlInput::~SdlInput() {
    // Controllers are closed before the subsystem that owns them is shut down.
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(controller);
    controllers_.clear();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, which is good only for opening; the instance id read from the open
// controller is what later events carry.
void SdlInput::Added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        // Already open (SDL reports controllers present at start-up once more).
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Message(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::Removed(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    sticks_.erase(id);
    Log::Message("Game controller disconnected");
}

void SdlInput::Axis(const SDL_ControllerAxisEvent& axis, const FrontEndHooks& hooks) {
    const bool horizontal = axis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return;
    // The first motion of a controller creates its entry with both axes at 0.
    Stick& stick = sticks_[axis.which];
    int& side = horizontal ? stick.x : stick.y;
    const int value = axis.value;
    int now = side;
    // Two thresholds stop a stick near the edge from chattering: 16000 presses, a drop to 12000
    // keeps the key down, and 7999 releases it.
    if (value >= kStickPush)
        now = 1;
    else if (value <= -kStickPush)
        now = -1;
    else if (value > -kStickRelease && value < kStickRelease)
        now = 0;
    if (now == side)
        return;
    const char* names[2][2] = {{"Up", "Down"}, {"Left", "Right"}};
    // The old direction is released before the new one is pressed, so a jump from right to left
    // gives Right up, then Left down.
    if (side != 0)
        CallHook(hooks.onKey, KeyEvent{names[horizontal][side > 0], false});
    side = now;
    if (side != 0)
        CallHook(hooks.onKey, KeyEvent{names[horizontal][side > 0], true});
}

bool SdlInput::Handle(const SDL_Event& e, const FrontEndHooks& hooks,
                      const ToDrawable& toDrawable) {
    switch (e.type) {
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return true;
            // A flipped wheel reports opposite signs, so multiplying by -1 gives both settings the
            // same meaning.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vec2 at = toDrawable(e.wheel.mouseX, e.wheel.mouseY);
            CallHook(hooks.onWheel,
                     WheelEvent{at.x, at.y, e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_RIGHT || e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            // The press is claimed without a hook; the click is reported on release, at the
            // release position.
            if (e.type == SDL_MOUSEBUTTONUP) {
                const Vec2 at = toDrawable(e.button.x, e.button.y);
                CallHook(hooks.onSecondaryClick,
                         PointerEvent{PointerEvent::Type::Up, 0, at.x, at.y});
            }
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while the removal event below carries an
            // instance id.
            Added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::string key = KeyOfControllerButton(e.cbutton.button);
            // An unmapped button yields an empty name: it calls no hook but still counts as
            // handled.
            if (!key.empty())
                CallHook(hooks.onKey, KeyEvent{key, e.type == SDL_CONTROLLERBUTTONDOWN});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            Axis(e.caxis, hooks);
            return true;
        default:
            return false;
    }
}

}  // namespace eng
