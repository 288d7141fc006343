#pragma once

#include <optional>

#include "engine/media/DrawList.h"
#include "engine/media/PlatformEvents.h"
#include "engine/ui/Focus.h"

namespace eng {
class InputRouter;
class Node;
class World;
}  // namespace eng

namespace game {

// The player's mouse wheel, right button, keyboard and controller beyond plain taps: arrow
// keys (a pad's d-pad and stick) move a visible focus over what can be clicked, number keys
// 1 to 9 and 0 focus the first ten in reading order, Enter or Space (a pad's A) clicks the
// focus, Backspace (a pad's B) goes back, the right button opens what a long press opens.
class PlayerInput {
  public:
    PlayerInput(eng::World& world, eng::InputRouter& router);

    // True when the key was one of these and is used up.
    bool HandleKey(const eng::KeyEvent& key);
    void HandlePointer(const eng::PointerEvent& pointer);
    void HandleWheel(const eng::WheelEvent& wheel);
    void HandleSecondaryClick(const eng::PointerEvent& click);

    // The focus ring goes over the frame; true when it moved since it was last drawn.
    void AppendFocus(eng::DrawList& out);
    bool FocusChanged() const;

    eng::FocusNavigator& Focus() { return focus_; }

  private:
    void Click(eng::Node* node);

    eng::World& world_;
    eng::InputRouter& router_;
    eng::FocusNavigator focus_;
    std::optional<eng::ScreenRect> drawnRing_;
};

// What a long press opens on `node` (a card's information), at once; false when it opens
// nothing.
bool OpenLongPressAction(eng::Node* node);

}  // namespace game
