/*
 * Keeps component hooks in step with the node tree. Recompute pushes world and activity down a
 * subtree, then Refresh compares each component's wanted state with what it was last told and
 * calls Awake, OnEnable or OnDisable. Destruction detaches and marks the target first, then sends
 * the OnDisable calls still owed; the remains go to the world's dead lists, or get OnDestroy here
 * when there is no world. Hooks may re-enter this code, so flags are set before the hook they
 * stand for.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

void Lifecycle::Call(Component& component, Hook hook) {
    Guarded([&] { (component.*hook)(); });
}

void Lifecycle::Refresh(Component& c) {
    auto live = [&c] {
        return !c.destroyed_ && c.node_ && c.node_->world_ && c.node_->activeInHierarchy_;
    };
    // enabled_ plays no part here: a disabled component on an active node still gets Awake, but no
    // OnEnable.
    if (live() && !c.awoken_) {
        c.awoken_ = true;
        Call(c, &Component::Awake);
    }
    // Awake may have changed anything, so the state is read again.
    const bool wanted = live() && c.enabled_ && c.awoken_;
    // enableNotified_ remembers which of the pair was sent last, so OnEnable and OnDisable
    // alternate and repeated refreshes send nothing.
    if (wanted && !c.enableNotified_) {
        c.enableNotified_ = true;
        if (!c.started_)
            ++enablesBeforeStart_;
        Call(c, &Component::OnEnable);
    } else if (!wanted && c.enableNotified_) {
        c.enableNotified_ = false;
        Call(c, &Component::OnDisable);
    }
}

void Lifecycle::Stir(Node& node) {
    for (Node* n = &node; n; n = n->parent_)
        n->quiet_ = false;
}

void Lifecycle::LiveNodeChanged(const Node& node) {
    if (node.world_ && node.activeInHierarchy_)
        TreeChanged();
}

void Lifecycle::UpdatesResumed(const Component& c) {
    Node* node = c.node_;
    if (!node)
        return;
    Stir(*node);
    if (!node->world_ || !node->activeInHierarchy_)
        return;
    const World& world = *node->world_;
    // Paused after the list was made, it is still in it.
    if (!world.active_ || world.activeMadeAt_ != treeChanges_ || c.listedIn_ != treeChanges_)
        TreeChanged();
}

// Sets fields only and calls no hook, so the whole subtree agrees before any hook looks at it.
// Children get node.world_, not `world`, so a destroyed node cuts off everything below it.
void Lifecycle::SetCaches(Node& node, World* world, bool parentActive) {
    node.world_ = node.destroyed_ ? nullptr : world;
    node.activeInHierarchy_ = parentActive && node.activeSelf_;
    for (auto& child : node.children_)
        SetCaches(*child, node.world_, node.activeInHierarchy_);
}

// A node's own components come before those of its children, which makes parents wake first.
void Lifecycle::CollectSubtree(Node& node, std::vector<ComponentRef<Component>>& out) {
    for (auto& c : node.components_)
        out.emplace_back(c.get());
    for (auto& child : node.children_)
        CollectSubtree(*child, out);
}

void Lifecycle::RefreshSubtree(Node& node) {
    // A snapshot of handles: hooks may add, move or destroy anything in the subtree, and the
    // refresh a hook's own change makes runs inside this one. The snapshots' storage is kept
    // for the next refresh at the same depth.
    static std::vector<std::unique_ptr<std::vector<ComponentRef<Component>>>> snapshots;
    // One vector for each nesting depth. A nested refresh may grow the outer vector, and the
    // unique_ptr keeps the inner one in place for the reference held below.
    if (snapshots.size() == refreshDepth_)
        snapshots.push_back(std::make_unique<std::vector<ComponentRef<Component>>>());
    std::vector<ComponentRef<Component>>& components = *snapshots[refreshDepth_];
    components.clear();
    CollectSubtree(node, components);
    ++refreshDepth_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (Component* c = components[i].Get())
            Refresh(*c);
    }
    --refreshDepth_;
}

void Lifecycle::Recompute(Node& node) {
    // A root has no parent to ask, so its world is the one that owns it, and its parent side
    // counts as active.
    World* world = node.parent_ ? node.parent_->world_ : node.owningWorld_;
    const bool parentActive = !node.parent_ || node.parent_->activeInHierarchy_;
    // Outside any refresh every component is in step with its node: a subtree whose world and
    // activity stay as they were has nothing to set and nothing to refresh.
    const bool same = (node.destroyed_ ? nullptr : world) == node.world_ &&
                      (parentActive && node.activeSelf_) == node.activeInHierarchy_;
    // During a refresh, components later in a snapshot may still lag behind their node, so equal
    // caches prove nothing and the full pass runs.
    if (same && refreshDepth_ == 0) {
        LiveNodeChanged(node);
        return;
    }
    SetCaches(node, world, parentActive);
    LiveNodeChanged(node);
    RefreshSubtree(node);
}

void Lifecycle::MarkDestroyed(Component& c, std::vector<Component*>& enabled) {
    c.destroyed_ = true;
    c.ReleaseHandle();
    // Only components told OnEnable without a later OnDisable are collected: they are the ones
    // still owed a call.
    if (c.enableNotified_)
        enabled.push_back(&c);
}

void Lifecycle::MarkDestroyed(Node& node, std::vector<Component*>& enabled) {
    node.destroyed_ = true;
    node.ReleaseHandle();
    for (auto& c : node.components_)
        MarkDestroyed(*c, enabled);
    for (auto& child : node.children_)
        MarkDestroyed(*child, enabled);
}

void Lifecycle::DestroyNode(Node* node) {
    if (!node || node->destroyed_)
        return;
    if (!node->parent_ && !node->owningWorld_) {
        Log::Error("Destroy: node \"" + node->Path() +
                   "\" is not in a tree; release the tree that owns it instead");
        return;
    }
    // Read before SetCaches clears world_ below.
    World* world = node->world_ ? node->world_ : World::Current();

    // Holds the node alive after it leaves the tree, while its hooks still have to run.
    std::unique_ptr<Node> owned;
    if (Node* parent = node->parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [node](const auto& child) { return child.get() == node; });
        owned = std::move(*it);
        siblings.erase(it);
        node->parent_ = nullptr;
    } else {
        owned = node->owningWorld_->TakeRoot(node);
    }

    std::vector<Component*> enabled;
    MarkDestroyed(*node, enabled);
    SetCaches(*node, nullptr, true);

    if (world) {
        // Moving the owner leaves the node at its address, so the pointers in `enabled` still
        // hold.
        world->deadNodes_.push_back(std::move(owned));
        for (Component* c : enabled)
            Refresh(*c);
    } else {
        // Every OnDisable comes before the first OnDestroy; the subtree is then freed as `owned`
        // goes out of scope.
        for (Component* c : enabled)
            Refresh(*c);
        NotifyDestroyed(*node);
    }
}

void Lifecycle::DestroyComponent(Component* c) {
    if (!c || c->destroyed_)
        return;
    Node* node = c->node_;
    if (!node) {
        Log::Error("Destroy: component is not on a node");
        return;
    }
    auto& list = node->components_;
    auto it =
        std::find_if(list.begin(), list.end(), [c](const auto& owned) { return owned.get() == c; });
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    node->lookups_.clear();
    std::vector<Component*> enabled;
    MarkDestroyed(*c, enabled);

    World* world = node->world_ ? node->world_ : World::Current();
    // destroyed_ is set by now, so this can only send OnDisable, and only if it is owed. node_ is
    // still set, so the hook can reach its node.
    Refresh(*c);
    if (world) {
        world->deadComponents_.push_back(std::move(owned));
    } else {
        NotifyDestroyed(*c);
    }
}

void Lifecycle::NotifyDestroyed(Component& c) {
    // A component that never had Awake gets no OnDestroy, and none gets it twice.
    if (!c.awoken_ || c.destroyNotified_)
        return;
    c.destroyNotified_ = true;
    Call(c, &Component::OnDestroy);
}

void Lifecycle::NotifyDestroyed(Node& node) {
    // Indexes, not iterators: an OnDestroy may add components or children here.
    for (std::size_t i = 0; i < node.components_.size(); ++i)
        NotifyDestroyed(*node.components_[i]);
    // Children follow their parent's components. The size is read again at each step, so those
    // added meanwhile are visited too.
    for (std::size_t i = 0; i < node.children_.size(); ++i)
        NotifyDestroyed(*node.children_[i]);
}

}  // namespace eng
