/*
 * Keeps the node tree: ownership moves between child lists and a world's root list, transforms are
 * composed through the parents, and subtrees are copied. Changes that may bring live components
 * first set the links or flags, then Stir the node, then let Lifecycle run hooks, which may change
 * the tree again. Clone works in two passes that share a NodeRemap: CloneInto copies and records
 * the pairs, then the copied components remap their references.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <functional>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {

// `node` must be in `list`, as the search result is used unchecked. Dropping the returned owner
// frees the whole subtree.
std::unique_ptr<Node> TakeChild(std::vector<std::unique_ptr<Node>>& list, const Node* node) {
    auto it = std::find_if(list.begin(), list.end(),
                           [node](const auto& owned) { return owned.get() == node; });
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    return owned;
}

// An index outside the list, such as the default -1, appends.
void Insert(std::vector<std::unique_ptr<Node>>& list, std::unique_ptr<Node> node, int index) {
    if (index < 0 || index > static_cast<int>(list.size()))
        index = static_cast<int>(list.size());
    list.insert(list.begin() + index, std::move(node));
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Trees dropped by their owner (templates, copies never destroyed) still end their
    // components' lives; Destroy() has already done this for the rest.
    for (auto& c : components_)
        Lifecycle::NotifyDestroyed(*c);
    // Children go first, while this node's components still exist; the default member order would
    // free the components before them.
    children_.clear();
    components_.clear();
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_)
        chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->name_;
    }
    return path;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[index].get();
}

int Node::SiblingIndex() const {
    const std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (owningWorld_) {
        list = &owningWorld_->roots_;
    } else {
        return -1;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (owningWorld_) {
        list = &owningWorld_->roots_;
    } else {
        return;
    }
    auto self = TakeChild(*list, this);
    // The range is that of the list without this node: in A, B, C, moving A to 5 clamps to 2 and
    // gives B, C, A. Unclamped, a negative index would make Insert append.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    Insert(*list, std::move(self), index);
    Lifecycle::LiveNodeChanged(*this);
}

// For "a/b" the first round takes "a" and moves `start` to 2, the second takes "b" and stops. A
// failed step is not retried with a later sibling of the same name, and an empty part, as in
// "a//b" or "a/", gives null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    if (path.empty())
        return const_cast<Node*>(current);
    std::size_t start = 0;
    while (current) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty())
            return nullptr;
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

Node* Node::FindInSubtree(std::string_view name) {
    if (name_ == name)
        return this;
    for (auto& child : children_) {
        if (Node* found = child->FindInSubtree(name))
            return found;
    }
    return nullptr;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor)
            return true;
    }
    return false;
}

Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
    if (!child)
        return nullptr;
    if (destroyed_) {
        Log::Error("AddChild: \"" + Path() + "\" is destroyed");
        return nullptr;
    }
    if (child->parent_ || child->owningWorld_) {
        Log::Error("AddChild: \"" + child->Path() + "\" already has an owner");
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    Insert(children_, std::move(child), index);
    // The parent link must be set by now: Stir climbs through it and Recompute starts from the
    // parent's state.
    Lifecycle::Stir(*raw);
    Lifecycle::Recompute(*raw);
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

bool Node::SetParent(Node* newParent, int index) {
    // The refusals come before the node is taken out of its list, so a refused call leaves the
    // tree unchanged.
    if (destroyed_ || (newParent && newParent->destroyed_)) {
        Log::Error("SetParent: \"" + Path() + "\" or its new parent is destroyed");
        return false;
    }
    if (newParent == this || (newParent && newParent->IsDescendantOf(this))) {
        Log::Error("SetParent: \"" + Path() + "\" cannot be put under itself");
        return false;
    }
    if (!parent_ && !owningWorld_) {
        Log::Error("SetParent: \"" + Path() + "\" has no owner; use AddChild");
        return false;
    }
    World* targetWorld = newParent ? nullptr : world_;
    if (!newParent && !targetWorld) {
        Log::Error("SetParent: \"" + Path() + "\" is not in the world and cannot become a root");
        return false;
    }

    // Owns the node between the two lists, or it would be freed on the way. An `index` under the
    // same parent counts the siblings left after the removal.
    std::unique_ptr<Node> self;
    if (parent_) {
        self = TakeChild(parent_->children_, this);
        parent_ = nullptr;
    } else {
        self = owningWorld_->TakeRoot(this);
    }
    if (newParent) {
        parent_ = newParent;
        Insert(newParent->children_, std::move(self), index);
    } else {
        targetWorld->InsertRoot(std::move(self), index);
    }
    Lifecycle::Stir(*this);
    Lifecycle::Recompute(*this);
    return true;
}

void Node::DetachChildren() {
    if (!world_) {
        Log::Error("DetachChildren: \"" + Path() + "\" is not in the world");
        return;
    }
    // SetParent shortens children_ and may run hooks that change it, so the loop looks at the
    // front afresh instead of iterating. A refusal must end it, or the same child would be tried
    // forever.
    while (!children_.empty()) {
        if (!children_.front()->SetParent(nullptr))
            break;
    }
}

Mat4 Node::LocalMatrix() const {
    return Mat4::TRS(position_, rotation_, scale_);
}

Mat4 Node::LocalToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    // Parents multiply from the left, so the node's own transform applies first: a child at (1, 0,
    // 0) under a parent at (10, 0, 0) with scale 2 lies at (12, 0, 0). Nothing is cached.
    for (const Node* n = parent_; n; n = n->parent_)
        m = n->LocalMatrix() * m;
    return m;
}

Mat4 Node::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().InverseAffine();
}

Vec3 Node::WorldPosition() const {
    return LocalToWorldMatrix().TransformPoint(Vec3::Zero());
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Deactivating only takes components away, so the quiet marks can stay.
    if (active)
        Lifecycle::Stir(*this);
    Lifecycle::Recompute(*this);
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    if (destroyed_) {
        Log::Error("AddComponent: \"" + Path() + "\" is destroyed");
        return nullptr;
    }
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    // A kept answer may be a null for this very type; it must go before Refresh, whose hooks may
    // call GetComponent.
    lookups_.clear();
    Lifecycle::Stir(*this);
    Lifecycle::LiveNodeChanged(*this);
    Lifecycle::Refresh(*raw);
    return raw;
}

Component* Node::ComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[index].get();
}

std::unique_ptr<Node> Node::Clone() const {
    NodeRemap remap;
    std::vector<Component*> copies;
    auto copy = CloneInto(remap, copies);
    // References are remapped only once the whole subtree is copied, since a component may point
    // to a node that is copied after it.
    for (Component* c : copies)
        c->RemapNodes(remap);
    return copy;
}

std::unique_ptr<Node> Node::CloneInto(NodeRemap& remap, std::vector<Component*>& copies) const {
    auto copy = std::make_unique<Node>(name_);
    remap.Add(this, copy.get());
    copy->position_ = position_;
    copy->rotation_ = rotation_;
    copy->scale_ = scale_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->components_.reserve(components_.size());
    copy->children_.reserve(children_.size());
    for (const auto& c : components_) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            Log::Error("Clone: a component of \"" + Path() + "\" gave no copy");
            continue;
        }
        cc->node_ = copy.get();
        remap.Add(c.get(), cc.get());
        copies.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) {
        auto childCopy = child->CloneInto(remap, copies);
        // Linked directly and not through AddChild, so no Recompute runs on a half-built copy.
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    Lifecycle::SetCaches(*copy, nullptr, true);
    return copy;
}

void NodeRemap::Add(const Object* original, Object* copy) {
    pairs_.emplace_back(original, copy);
    sorted_ = false;
}

// Pairs are sorted at the first lookup after an Add. std::less orders pointers to unrelated
// objects, which plain < does not promise. lower_bound gives the first key not below `original`,
// so equality must still be checked.
Object* NodeRemap::Find(const Object* original) const {
    const auto before = [](const auto& pair, const Object* key) {
        return std::less<const Object*>{}(pair.first, key);
    };
    if (!sorted_) {
        std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) {
            return std::less<const Object*>{}(a.first, b.first);
        });
        sorted_ = true;
    }
    const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original, before);
    return it != pairs_.end() && it->first == original ? it->second : nullptr;
}

// A null or outside pointer has no pair and comes back as it is. The cast holds because CloneInto
// pairs nodes with nodes and components with components.
Node* NodeRemap::Map(Node* original) const {
    Object* copy = Find(original);
    return copy ? static_cast<Node*>(copy) : original;
}

Component* NodeRemap::Map(Component* original) const {
    Object* copy = Find(original);
    return copy ? static_cast<Component*>(copy) : original;
}

// Without a World the node is already freed when this returns, so the pointer must not be used
// afterwards.
void Destroy(Node* node) {
    Lifecycle::DestroyNode(node);
}

void Destroy(Component* component) {
    Lifecycle::DestroyComponent(component);
}

}  // namespace eng
