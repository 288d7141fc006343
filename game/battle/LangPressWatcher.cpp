/*
 * Times a press in real time and, once it has lasted kHoldSeconds, clears bpress before calling
 * the action, so one hold fires once.
 */
#include "game/battle/LangPressWatcher.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace game {

void LangPressWatcher::OnPress(eng::Node*, bool pressed) {
    bpress = pressed;
    if (pressed)
        pressTime = eng::Time::RealtimeSinceStartup();
}

void LangPressWatcher::Update() {
    if (!bpress || eng::Time::RealtimeSinceStartup() - pressTime < kHoldSeconds)
        return;
    bpress = false;
    if (action)
        action(node());
}

}  // namespace game
