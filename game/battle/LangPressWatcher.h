#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace eng {
class Node;
}

namespace game {

// Calls `action` once when a press on its node is held for a second of real time.
class LangPressWatcher : public eng::Cloneable<LangPressWatcher> {
  public:
    static constexpr double kHoldSeconds = 1.0;

    std::string_view TypeName() const override { return "LangPressWatcher"; }
    // The widget toolkit's press and release on the node.
    void OnPress(eng::Node* node, bool pressed);
    void Update() override;

    bool bpress = false;
    double pressTime = 0;
    std::function<void(eng::Node*)> action;
};

}  // namespace game
