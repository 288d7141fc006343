#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

// Internal to the engine core: the rules that keep component hooks in step with the tree.
namespace eng {

struct Lifecycle {
    using Hook = void (Component::*)();

    // Counts changes that may add to the live components or reorder them (nodes added, moved,
    // activated or reordered in the world; components added or resumed there), so that the
    // world's list of them is made again only after one. A change that only takes components
    // away (a node deactivated or destroyed, a component destroyed) leaves the list as it is:
    // the passes skip what is no longer live.
    static std::uint64_t TreeChanges() { return treeChanges_; }
    static void TreeChanged() { ++treeChanges_; }
    // Clears the quiet mark of `node` and of every node above it: something below may now wait
    // for its Start or have updates to make.
    static void Stir(Node& node);
    // TreeChanged when `node` is live in a world after a change to it or above it.
    static void LiveNodeChanged(const Node& node);
    // TreeChanged when a component resumes its updates in the world and its world's list
    // left it out.
    static void UpdatesResumed(const Component& component);
    // Counts OnEnable calls of components that have not started: each of them starts on the
    // next frame's Start pass.
    static std::uint64_t EnablesBeforeStart() { return enablesBeforeStart_; }

    // Calls `hook`, logging an escaping exception instead of letting it through.
    static void Call(Component& component, Hook hook);
    template <typename F>
    static void Guarded(F&& call);

    // Brings one component's Awake / OnEnable / OnDisable in line with its node's state.
    static void Refresh(Component& component);
    // Recomputes world and active-in-hierarchy for the subtree from its parent (or owning
    // world), then refreshes every component in it, in tree order.
    static void Recompute(Node& node);
    static void SetCaches(Node& node, World* world, bool parentActive);
    static void RefreshSubtree(Node& node);
    static void CollectSubtree(Node& node, std::vector<ComponentRef<Component>>& out);

    static void MarkDestroyed(Node& node, std::vector<Component*>& enabled);
    static void MarkDestroyed(Component& component, std::vector<Component*>& enabled);
    static void DestroyNode(Node* node);
    static void DestroyComponent(Component* component);
    // Runs OnDestroy for every awoken component in the subtree that has not had it.
    static void NotifyDestroyed(Node& node);
    static void NotifyDestroyed(Component& component);

  private:
    static inline std::uint64_t treeChanges_ = 0;
    static inline std::uint64_t enablesBeforeStart_ = 0;
    // Subtree refreshes under way, one inside another as hooks change the tree.
    static inline std::size_t refreshDepth_ = 0;
};

template <typename F>
void Lifecycle::Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Write(LogLevel::Exception, "unknown exception");
    }
}

}  // namespace eng
