#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace eng {

// What the scene provider gives for a scene name: node template text (one or more root
// nodes), the name used in error messages, and the scene's number for OnLevelWasLoaded.
struct SceneSource {
    std::string text;
    std::string sourceName;
    int buildIndex = 0;
};
using SceneProvider = std::function<std::optional<SceneSource>(std::string_view sceneName)>;
using SceneLoadedCallback = Callback<void(const std::string& sceneName, int buildIndex)>;

// The live node trees and the frame. One World is "current" at a time: the most recently
// constructed one that still lives (tests make their own). Main thread only.
class World {
  public:
    World();
    // Disables and destroys every node (OnDisable, OnDestroy); the newest world still alive
    // becomes current.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- roots
    // Takes ownership of a parentless tree as a root of the active scene; hooks run at once.
    Node* AddRoot(std::unique_ptr<Node> root);
    Node* CreateRoot(std::string name);
    // Every root in order: scene roots and those kept across loads.
    std::vector<Node*> Roots() const;
    // Marks the root of `node` to survive scene loads.
    void KeepAcrossLoads(Node* node);
    // The first active-in-hierarchy node named `name`, searching roots in order, each
    // depth-first. A name with '/' is a path: its first part names any active node, the rest
    // walks children from it, and the end node must be active in hierarchy.
    Node* FindActive(std::string_view name) const;

    // --- scenes
    void SetSceneProvider(SceneProvider provider);
    // Replaces the nodes not kept across loads by the scene's nodes now. Unknown scenes and
    // template errors are logged and leave the current scene in place. The loaded
    // notification follows on the next frame.
    bool LoadScene(std::string_view name);
    // The same replacement, carried out at the start of the next frame; its notification is
    // delivered in that frame.
    void LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ActiveSceneIndex() const { return activeSceneIndex_; }
    // Called after each scene load, on a later frame than the load call; then every active
    // component gets OnLevelWasLoaded.
    void AddSceneLoadedListener(const SceneLoadedCallback& callback);
    void RemoveSceneLoadedListener(const SceneLoadedCallback& callback);

    // --- the frame
    // One frame: Time::BeginFrame, pending async scene loads, scene loaded notifications,
    // Start of new components then Update of all (tree order), due waiting steps, and the
    // flush of destroyed nodes and components; then FrameDemand hears of the waiting steps,
    // of pending loads and of components that start next frame.
    void Step(float unscaledSeconds);
    // Frames stepped so far.
    std::int64_t FrameIndex() const { return frame_; }

    // --- waiting steps
    // Runs `action` once, `scaledSeconds` of scaled game time from now (in the waiting-step
    // pass of a frame). It is dropped when `owner` (if given) is destroyed first.
    InvokeId Invoke(std::function<void()> action, double scaledSeconds,
                    const Component* owner = nullptr);
    bool CancelInvoke(InvokeId id);
    void CancelInvokes(const Component* owner);
    bool IsInvokePending(InvokeId id) const;
    int PendingInvokeCount() const;

    // --- app notifications, broadcast to active and enabled components in tree order
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyQuit();
    // The game asks to quit; the front end reads this after each frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Frees what Destroy() detached (runs OnDestroy); Step does this at the end of a frame.
    void FlushDestroyed();

  private:
    friend class Node;
    friend struct Lifecycle;

    struct PendingInvoke {
        InvokeId id;
        double due;
        std::function<void()> action;
        ComponentRef<Component> owner;
        bool hasOwner;
    };
    struct LoadedNotice {
        std::string name;
        int buildIndex;
    };

    bool ReplaceScene(std::string_view name);
    void DeliverSceneLoaded();
    void UpdateComponents();
    void RunDueInvokes();
    // What this frame leaves waiting, told to FrameDemand.
    void TellFrameDemand() const;
    static bool Ticks(const Component& component);
    void Broadcast(const std::function<void(Component&)>& call);
    // Of the components of active nodes, in tree order, those not started yet and those whose
    // Update may do something, made again only after a change that may add to them or reorder
    // them (a component only ever starts, and only ever learns its Update is empty; what left
    // since is skipped by the passes); callers keep their copy while hooks change the tree.
    struct ActiveComponents {
        std::vector<ComponentRef<Component>> unstarted;
        std::vector<ComponentRef<Component>> updating;
    };
    std::shared_ptr<const ActiveComponents> CollectComponents() const;
    // False when the subtree gave something; a subtree that gave nothing is marked quiet.
    static bool CollectActive(Node& node, ActiveComponents& out);
    // Every component of active nodes in tree order.
    static void CollectAll(const Node& node, std::vector<ComponentRef<Component>>& out);
    std::unique_ptr<Node> TakeRoot(Node* root);
    void InsertRoot(std::unique_ptr<Node> root, int index);

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> deadNodes_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    SceneProvider provider_;
    std::string activeScene_;
    int activeSceneIndex_ = -1;
    std::vector<std::string> pendingAsyncLoads_;
    std::vector<LoadedNotice> pendingNotices_;
    std::vector<SceneLoadedCallback> loadedListeners_;
    std::vector<PendingInvoke> invokes_;
    InvokeId nextInvoke_ = 1;
    std::int64_t frame_ = 0;
    bool quitRequested_ = false;
    mutable std::shared_ptr<const ActiveComponents> active_;
    mutable std::uint64_t activeMadeAt_ = 0;
    // Lifecycle::EnablesBeforeStart as this world's last Start pass began.
    std::uint64_t enablesBeforeStartPass_ = 0;
};

// Copies `original` (Node::Clone) under `parent`, or as a root of the current world when
// `parent` is null. Null when there is nowhere to put it.
Node* Instantiate(const Node& original, Node* parent);

}  // namespace eng
