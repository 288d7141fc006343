/*
 * Holds a component's own switches and hands their effects on: enabling and resuming go to
 * Lifecycle, timed actions to a World. Each setter returns early when the value is unchanged and
 * stores its flag before making that call.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace eng {

// Of this class's fields only enabled_ is taken over; node_ and the other flags start at their
// defaults.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

World* Component::GetWorld() const {
    return node_ ? node_->GetWorld() : nullptr;
}

void Component::PauseUpdates(bool paused) {
    if (paused == updatesPaused_)
        return;
    updatesPaused_ = paused;
    if (!paused)
        Lifecycle::UpdatesResumed(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Lifecycle::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && node_ && node_->GetWorld() && node_->ActiveInHierarchy();
}

InvokeId Component::Invoke(std::function<void()> action, double scaledSeconds) {
    // A component outside a world falls back to the current one; CancelInvokes makes the same
    // choice, so both reach the same world while neither changes.
    World* world = GetWorld() ? GetWorld() : World::Current();
    if (!world)
        return 0;
    return world->Invoke(std::move(action), scaledSeconds, this);
}

void Component::CancelInvokes() {
    World* world = GetWorld() ? GetWorld() : World::Current();
    if (world)
        world->CancelInvokes(this);
}

}  // namespace eng
