#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/media/DrawList.h"
#include "engine/media/PlatformEvents.h"

namespace eng {

class World;

// What the game hands a front end: its world, how to draw a frame and where input goes.
// Every callback may be left empty.
struct FrontEndHooks {
    World* world = nullptr;
    // Fills the frame's draw list (it arrives cleared).
    std::function<void(DrawList&)> buildDrawList;
    // False when nothing on screen changed since the last drawn frame; empty = always redraw.
    std::function<bool()> needsRedraw;
    std::function<void(const PointerEvent&)> onPointer;
    std::function<void(const WheelEvent&)> onWheel;
    // A click of the secondary (right) mouse button at a point; type Up, pointer 0.
    std::function<void(const PointerEvent&)> onSecondaryClick;
    std::function<void(const KeyEvent&)> onKey;
    std::function<void(const TextInputEvent&)> onText;
    // After each World::Step, before drawing (e.g. a script runner or the bot).
    std::function<void()> afterStep;
    // Asked after each step with the steps made this frame: true makes another World::Step of
    // the same length before drawing (a game running faster than the clock, whole steps so
    // nothing happens in another order); at most kMostStepsAFrame in all.
    std::function<bool(int stepsThisFrame)> stepAgain;
};

inline constexpr int kMostStepsAFrame = 300;

// Whether the game wants another step this frame; false when the hook is empty or throws.
inline bool WantsAnotherStep(const FrontEndHooks& hooks, int stepsThisFrame) {
    if (!hooks.stepAgain || stepsThisFrame >= kMostStepsAFrame)
        return false;
    try {
        return hooks.stepAgain(stepsThisFrame);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return false;
    }
}

// Calls a hook if set; an exception escaping it is logged and the frame goes on.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (!hook)
        return;
    try {
        hook(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

}  // namespace eng
