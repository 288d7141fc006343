/*
 * Moves and shakes nodes frame by frame. Each Start method records the node's local position and
 * enables the component; Update then works from that position and disables the component when its
 * time is up.
 */
#include "game/battle/MoveToTarget.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void MoveToTarget::StartMove(eng::Node* t, float time) {
    from = node()->LocalPosition();
    target = eng::NodeRef(t);
    toPoint_ = false;
    stime = 0;
    effectTime = time;
    SetEnabled(true);
}

void MoveToTarget::StartMoveTo(eng::Vec3 point, float time) {
    from = node()->LocalPosition();
    target = eng::NodeRef();
    toPoint_ = true;
    point_ = point;
    stime = 0;
    effectTime = time;
    SetEnabled(true);
}

void MoveToTarget::Update() {
    const eng::Node* t = target.Get();
    // With its target gone, the node stops where it is.
    if (!toPoint_ && !t) {
        SetEnabled(false);
        return;
    }
    // Capped so that k ends at exactly 1 and the node lands without overshooting. A time of 0
    // lands it in one update.
    stime = std::min(stime + eng::Time::DeltaTime(), effectTime);
    float k = effectTime > 0 ? stime / effectTime : 1.0f;
    // Fixed points only: k 0.25 becomes 0.125 and 0.75 becomes 0.875.
    if (toPoint_)
        k = k < 0.5f ? 2 * k * k : 1 - 2 * (1 - k) * (1 - k);
    const eng::Vec3 to = toPoint_ ? point_ : t->LocalPosition();
    node()->SetLocalPosition(from + (to - from) * k);
    if (stime >= effectTime)
        SetEnabled(false);
}

void UIShaker::StartShake(float time) {
    ShakeTime = time;
    startPos = node()->LocalPosition();
    SetEnabled(true);
}

void UIShaker::Update() {
    // Not the battle's generator: draws made per frame would tie a run's cards to the frame rate.
    shakex = static_cast<float>(eng::Random::Range(-40, 41)) * 0.1f;
    shakey = static_cast<float>(eng::Random::Range(-40, 41)) * 0.1f;
    // Offset from startPos, not the current position, so shakes never add up to a drift.
    node()->SetLocalPosition(startPos + eng::Vec3{shakex, shakey, 0});
    ShakeTime -= eng::Time::DeltaTime();
    if (ShakeTime <= 0) {
        node()->SetLocalPosition(startPos);
        SetEnabled(false);
    }
}

}  // namespace game
