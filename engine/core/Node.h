#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class World;
class NodeRemap;

// A named node in a tree. Children and components are owned (unique_ptr); the parent is a
// plain back pointer. A node is "in the world" when its root is owned by a World; only then
// do its components get hooks. Transforms are local (position, Euler rotation in degrees,
// scale); world-space values are derived through the parents.
class Node : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the root down, joined by '/', for messages ("UIRoot/Camera/UIParent").
    std::string Path() const;

    // --- tree
    Node* Parent() const { return parent_; }
    Node* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or null when out of range.
    Node* Child(int index) const;
    // Position among the parent's children (or among the world's roots); -1 when neither.
    int SiblingIndex() const;
    // Moves this node within its siblings; the index is clamped.
    void SetSiblingIndex(int index);
    // Walks a relative path of child names ("a/b/c"), inactive nodes included; the first
    // child with a matching name is taken at each step. "" gives this node.
    Node* Find(std::string_view path) const;
    // Depth-first search by name: this node, then each child before the child's subtree.
    Node* FindInSubtree(std::string_view name);
    bool IsDescendantOf(const Node* ancestor) const;

    // Takes ownership of a parentless tree and appends it (or inserts it at `index`).
    // Returns the child; null when `child` is null or this node is destroyed.
    Node* AddChild(std::unique_ptr<Node> child, int index = -1);
    Node* CreateChild(std::string name);
    // Moves this node under `newParent`, keeping its local transform, appended or at
    // `index`. Null makes it a root of its world. Refused (error log) for a cycle, a
    // destroyed node or parent, and a parentless node that no World owns (use AddChild).
    bool SetParent(Node* newParent, int index = -1);
    // Makes every child a root of this node's world, keeping their local transforms.
    void DetachChildren();

    // --- transform
    Vec3 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec3 p) { position_ = p; }
    Vec3 LocalEulerAngles() const { return rotation_; }
    void SetLocalEulerAngles(Vec3 degrees) { rotation_ = degrees; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 WorldPosition() const;

    // --- activity and layer
    bool ActiveSelf() const { return activeSelf_; }
    // This node and all its parents are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The World that owns this node's root; null outside the world and once destroyed.
    World* GetWorld() const { return world_; }
    // Destroy() has been called on this node or an ancestor (it may not be freed yet).
    bool IsDestroyed() const { return destroyed_; }
    // The root survives scene loads (set on the root; see World::KeepAcrossLoads).
    bool KeepAcrossLoads() const { return keepAcrossLoads_; }

    // --- components
    // Adds a component; Awake and OnEnable run at once when the node is in the world and
    // active in hierarchy. Null when this node is destroyed.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first component that is a T. Each type's answer is kept until the components change,
    // so a lookup made every frame costs no cast.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [kept, found] : lookups_) {
            if (kept == type)
                return static_cast<T*>(const_cast<void*>(found));
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if ((found = ComponentCast<T>(c.get())))
                break;
        }
        lookups_.emplace_back(type, static_cast<const void*>(found));
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // This node first, then the subtree depth-first; inactive nodes only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_) {
            if (auto* t = n->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const;

    // A deep copy of this subtree: names, activity, layers, transforms and every component
    // (through Component::Clone), with node references inside the subtree remapped. The copy
    // is parentless and outside the world; hooks run when it is added to the world.
    std::unique_ptr<Node> Clone() const;

  private:
    friend class World;
    friend struct Lifecycle;

    std::unique_ptr<Node> CloneInto(NodeRemap& remap, std::vector<Component*>& copies) const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()))
                out.push_back(t);
        }
        for (const auto& child : children_)
            child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    Node* parent_ = nullptr;
    World* world_ = nullptr;
    // Set on a root that a World holds in its root list.
    World* owningWorld_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers by type; cleared whenever components_ changes.
    mutable std::vector<std::pair<const std::type_info*, const void*>> lookups_;
    Vec3 position_{};
    Vec3 rotation_{};
    Vec3 scale_ = Vec3::One();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    // When the world last made its component list, nothing here or below (through active
    // nodes) waited for its Start or had updates to make, so the next making passes it by.
    // Cleared up to the root by any change that may add some.
    bool quiet_ = false;
};

// Maps objects of an original subtree to their copies during Node::Clone.
class NodeRemap {
  public:
    // The copy of `original` when it lies in the copied subtree, else `original` itself.
    Node* Map(Node* original) const;
    Component* Map(Component* original) const;
    NodeRef Map(const NodeRef& original) const { return NodeRef(Map(original.Get())); }
    template <typename T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(static_cast<T*>(Map(static_cast<Component*>(original.Get()))));
    }

  private:
    friend class Node;
    void Add(const Object* original, Object* copy);
    Object* Find(const Object* original) const;

    // Pairs (original, copy) in the order copied, sorted by original at the first lookup: a
    // copy adds one for every node and component and most copies are never asked.
    mutable std::vector<std::pair<const Object*, Object*>> pairs_;
    mutable bool sorted_ = true;
};

// Detaches at once (no longer a child, lookups and handles no longer find it) and frees at
// the end of the frame, so a handler may destroy its own panel. Without a World the free is
// immediate. Null and already destroyed nodes are ignored.
void Destroy(Node* node);
void Destroy(Component* component);
inline void Destroy(const NodeRef& node) {
    Destroy(node.Get());
}

}  // namespace eng
