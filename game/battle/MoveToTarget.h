#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// Moves its node onto a target node (following it while it moves), or to a fixed point.
class MoveToTarget : public eng::Cloneable<MoveToTarget> {
  public:
    std::string_view TypeName() const override { return "MoveToTarget"; }
    void StartMove(eng::Node* t, float time);
    // To a local position with an ease-in-out quadratic curve.
    void StartMoveTo(eng::Vec3 point, float time);
    void Update() override;

    eng::NodeRef target;
    eng::Vec3 from{};
    float stime = 0;
    float effectTime = 0.8f;

  private:
    bool toPoint_ = false;
    eng::Vec3 point_{};
};

// Shakes its node about its rest position for a while.
class UIShaker : public eng::Cloneable<UIShaker> {
  public:
    std::string_view TypeName() const override { return "UIShaker"; }
    void StartShake(float time);
    void Update() override;

    float ShakeTime = 10;
    float shakex = 0;
    float shakey = 0;
    eng::Vec3 startPos{};
};

}  // namespace game
