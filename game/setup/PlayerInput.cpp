/*
 * Turns keys, the wheel and right clicks into focus moves, clicks and long-press actions.
 * HandleKey tries its meanings in a fixed order and stops at the first that fits; clicks leave
 * through the InputRouter. PlayerInput keeps references to the world and the router, so both must
 * outlive it.
 */
#include "game/setup/PlayerInput.h"

#include <map>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/UIEventListener.h"
#include "game/battle/LangPressWatcher.h"
#include "game/setup/EscapeKey.h"
#include "game/ui/TypedKeys.h"

namespace game {
namespace {

const std::map<std::string, eng::FocusNavigator::Direction>& Directions() {
    using D = eng::FocusNavigator::Direction;
    static const std::map<std::string, D> keys = {
        {"Up", D::Up},       {"Down", D::Down},     {"Left", D::Left},     {"Right", D::Right},
        {"Keypad 8", D::Up}, {"Keypad 2", D::Down}, {"Keypad 4", D::Left}, {"Keypad 6", D::Right},
    };
    return keys;
}

// "1" to "9" are the first nine, "0" the tenth.
int NumberOf(const std::string& key) {
    // Zero means "not a number key", which the `if` in HandleKey relies on. "7" gives 7, "0" gives
    // 10, and "Keypad 7" fails the length test.
    if (key.size() != 1 || key[0] < '0' || key[0] > '9')
        return 0;
    return key[0] == '0' ? 10 : key[0] - '0';
}

bool IsActivate(const std::string& key) {
    return key == "Return" || key == "Space" || key == "Keypad Enter";
}

}  // namespace

bool OpenLongPressAction(eng::Node* node) {
    if (!node)
        return false;
    // A watcher with an action wins over the listener; one without an action falls through to it.
    if (auto* watcher = node->GetComponent<LangPressWatcher>(); watcher && watcher->action) {
        watcher->action(node);
        return true;
    }
    if (auto* listener = node->GetComponent<eng::UIEventListener>();
        listener && listener->Enabled() && listener->onLongPress) {
        listener->onLongPress(node);
        return true;
    }
    return false;
}

PlayerInput::PlayerInput(eng::World& world, eng::InputRouter& router)
    : world_(world), router_(router), focus_(world) {}

void PlayerInput::Click(eng::Node* node) {
    router_.Press(node, 0.0);
}

bool PlayerInput::HandleKey(const eng::KeyEvent& key) {
    // Typing comes first: a key taken here, pressed or released, does not reach the focus and back
    // handling below.
    if (TypedKeys::Offer(key.key, key.down))
        return true;
    if (auto way = Directions().find(key.key); way != Directions().end()) {
        // Only the press acts, but the release is used up too, so the caller does not see half a
        // key stroke.
        if (key.down)
            focus_.Move(way->second);
        return true;
    }
    if (const int n = NumberOf(key.key)) {
        if (key.down)
            focus_.FocusIndex(n);
        return true;
    }
    if (IsActivate(key.key)) {
        if (!key.down)
            return true;
        // With the ring hidden, say after a pointer press, Enter moves the focus instead of
        // clicking something the player cannot see marked.
        if (eng::Node* node = focus_.Focused(); node && focus_.Visible())
            Click(node);
        else
            focus_.Move(eng::FocusNavigator::Direction::Down);
        return true;
    }
    if (key.key == "Backspace") {
        if (key.down)
            HandleBack([this](eng::Node* node) { Click(node); });
        return true;
    }
    return false;
}

void PlayerInput::HandlePointer(const eng::PointerEvent& pointer) {
    if (pointer.type == eng::PointerEvent::Type::Down)
        focus_.Hide();
}

void PlayerInput::HandleWheel(const eng::WheelEvent& wheel) {
    router_.HandleWheel(wheel);
}

void PlayerInput::HandleSecondaryClick(const eng::PointerEvent& click) {
    focus_.Hide();
    // The hit test may find no node; OpenLongPressAction takes null and returns false.
    OpenLongPressAction(router_.HitTest({click.x, click.y}));
}

void PlayerInput::AppendFocus(eng::DrawList& out) {
    focus_.AppendRing(out);
    drawnRing_ = focus_.RingRect();
}

bool PlayerInput::FocusChanged() const {
    // Compares with the ring stored by the last AppendFocus. Both may be empty, so a ring that
    // appears or vanishes counts as a change too.
    return focus_.RingRect() != drawnRing_;
}

}  // namespace game
