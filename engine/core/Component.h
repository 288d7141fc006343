#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace eng {

class Node;
class World;
class FieldWriter;
class NodeRemap;
using InvokeId = std::uint64_t;

// Behaviour attached to a node. The engine calls the hooks; a component never calls its own.
//
// Hook order for one component:
//   Awake      once, when its node is first in the world and active in hierarchy
//   OnEnable   each time it becomes enabled, in the world and active in hierarchy
//   Start      once, at the next frame's start pass, before its first Update
//   Update     each frame while enabled and active in hierarchy
//   OnDisable  each time that ends (disabled, node or a parent deactivated, destroyed)
//   OnDestroy  at the actual free (end of frame), only when Awake ran
// Nodes outside the world (templates, fresh copies) get no hooks until they join it.
// An exception escaping a hook is written to the exception log and the frame goes on.
class Component : public Object {
  public:
    Component() = default;
    // Copies state only: the copy has its own identity, no node and no hooks run yet.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // The node this component is on; null only for a component not yet added.
    Node* node() const { return node_; }
    World* GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node in the world and active in hierarchy, not destroyed.
    bool IsActiveAndEnabled() const;

    // A deep copy for Node::Clone. Derive from Cloneable<T> to get the copy-constructor form.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a subtree was copied: point node references that lead into the original subtree
    // at their counterparts in the copy.
    virtual void RemapNodes(const NodeRemap& remap) { (void)remap; }

    // The name this component has in the component registry; empty for code-only components.
    virtual std::string_view TypeName() const { return {}; }
    // Writes the fields that the registry factory reads back (for the template writer).
    virtual void WriteFields(FieldWriter& out) const { (void)out; }

    // Runs `action` after `scaledSeconds` of scaled game time, unless this component is
    // destroyed first. The current world schedules it; 0 when there is no world.
    InvokeId Invoke(std::function<void()> action, double scaledSeconds);
    void CancelInvokes();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Only this empty body marks the component: the world then leaves it out of its update
    // pass. An override must not call it.
    virtual void Update() { emptyUpdate_ = true; }
    // While paused the world leaves this component out of its update pass (an Update with
    // nothing to do, such as an idle tween's); resumed, it is updated again from the next frame.
    void PauseUpdates(bool paused);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // A scene finished loading; `buildIndex` is the scene's number from the scene provider.
    virtual void OnLevelWasLoaded(int buildIndex) { (void)buildIndex; }

  private:
    friend class Node;
    friend class World;
    friend struct Lifecycle;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyNotified_ = false;
    // Update is the empty one of this class.
    bool emptyUpdate_ = false;
    bool updatesPaused_ = false;
    // Lifecycle::TreeChanges when the world last put this component in its update list.
    std::uint64_t listedIn_ = ~std::uint64_t{0};
};

// Gives a component class the copy-constructor Clone(). Usage:
//   class Spinner : public eng::Cloneable<Spinner> { ... };
//   class Label : public eng::Cloneable<Label, Widget> { using Cloneable::Cloneable; ... };
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace eng
