/*
 * Owns the live node trees and drives them frame by frame. Step sets the order: waiting scene
 * loads swap the roots, notices of loads go out, components start and update, due delayed actions
 * run, and what was destroyed is freed last. Hooks may destroy, disable or add things at any
 * moment, so the passes walk lists taken beforehand and check an entry again when its turn comes.
 * The list for Start and Update is cached against a change count held by Lifecycle, which is why
 * TakeRoot and InsertRoot report to it. Work that hooks queue during a pass is mostly held back by
 * swapping the queue out first.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

#include "engine/core/FrameDemand.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/NodeTemplate.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Live worlds, oldest first; the newest is current, whatever order they are destroyed in.
std::vector<World*>& LiveWorlds() {
    // Built on first use, inside the first World constructor, so it also outlives a World that is
    // itself a static object.
    static std::vector<World*> worlds;
    return worlds;
}

// Frame times are floats summed into a double; a step due "now" must not slip a frame.
constexpr double kDueTolerance = 1e-6;
// A named empty list lets the Start loop choose between two existing vectors by reference; a
// temporary in its place would make the conditional copy the real list.
const std::vector<ComponentRef<Component>> kNoComponents;
// OnDestroy hooks that keep destroying more are cut off after this many rounds per flush.
constexpr int kMaxFlushRounds = 64;

Node* FindActiveByName(Node& node, std::string_view name) {
    if (!node.ActiveInHierarchy())
        return nullptr;
    if (node.Name() == name)
        return &node;
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Node* found = FindActiveByName(*node.Child(i), name))
            return found;
    }
    return nullptr;
}

// A match on `first` whose `rest` leads nowhere does not end the search. For "A/B", an outer A
// without a child B is passed over, and an inner A below it that has one still gives the result.
Node* FindActivePath(Node& node, std::string_view first, std::string_view rest) {
    if (!node.ActiveInHierarchy())
        return nullptr;
    if (node.Name() == first) {
        Node* end = node.Find(rest);
        if (end && end->ActiveInHierarchy())
            return end;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Node* found = FindActivePath(*node.Child(i), first, rest))
            return found;
    }
    return nullptr;
}

}  // namespace

// Component::IsActiveAndEnabled, read here without a call: the update pass asks it of every
// live component on every frame.
bool World::Ticks(const Component& c) {
    // Has to agree with Component::IsActiveAndEnabled: the Start loop asks that method and the
    // Update loop asks this one.
    const Node* node = c.node_;
    return !c.destroyed_ && c.enabled_ && node && node->world_ && node->activeInHierarchy_;
}

bool World::CollectActive(Node& node, ActiveComponents& out) {
    // An inactive subtree counts as having given nothing, so its ancestors can be marked quiet
    // over it. Whatever activates nodes or adds components below must clear those marks, or the
    // newcomers are never listed.
    if (!node.activeInHierarchy_ || node.quiet_)
        return true;
    bool quiet = true;
    for (const auto& c : node.components_) {
        if (!c->started_) {
            out.unstarted.emplace_back(c.get());
            quiet = false;
        }
        // A component not yet started can go into both lists, which lets its first Update follow
        // its Start in the same frame.
        if (!c->emptyUpdate_ && !c->updatesPaused_) {
            out.updating.emplace_back(c.get());
            c->listedIn_ = Lifecycle::TreeChanges();
            quiet = false;
        }
    }
    // The recursive call stands left of && so that it runs for every child. The other way round,
    // one busy child would keep its later siblings out of the lists.
    for (const auto& child : node.children_)
        quiet = CollectActive(*child, out) && quiet;
    node.quiet_ = quiet;
    return quiet;
}

// Pays no heed to quiet_, because a component with an empty Update may still handle the broadcast
// notifications.
void World::CollectAll(const Node& node, std::vector<ComponentRef<Component>>& out) {
    if (!node.activeInHierarchy_)
        return;
    for (const auto& c : node.components_)
        out.emplace_back(c.get());
    for (const auto& child : node.children_)
        CollectAll(*child, out);
}

World::World() {
    LiveWorlds().push_back(this);
}

World::~World() {
    // Walks the copy that Roots() returns, so roots_ itself may change while nodes are destroyed.
    for (Node* root : Roots())
        Destroy(root);
    // Actions still waiting are dropped without being run.
    invokes_.clear();
    FlushDestroyed();
    // The world leaves the list last, so OnDestroy hooks run above can still find it through
    // Current() if it is the newest.
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() {
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

Node* World::AddRoot(std::unique_ptr<Node> root) {
    if (!root)
        return nullptr;
    if (root->parent_ || root->owningWorld_) {
        Log::Error("AddRoot: \"" + root->Path() + "\" already has an owner");
        return nullptr;
    }
    Node* raw = root.get();
    // The tree is placed in roots_ before its state is recomputed, so hooks run by that step
    // already find it in the world.
    InsertRoot(std::move(root), -1);
    Lifecycle::Recompute(*raw);
    return raw;
}

Node* World::CreateRoot(std::string name) {
    return AddRoot(std::make_unique<Node>(std::move(name)));
}

std::vector<Node*> World::Roots() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

void World::KeepAcrossLoads(Node* node) {
    // ReplaceScene looks at the mark on roots alone, so keeping a deeply nested node keeps the
    // entire tree around it.
    if (node)
        node->Root()->keepAcrossLoads_ = true;
}

Node* World::FindActive(std::string_view name) const {
    if (name.empty())
        return nullptr;
    // "Hud" finds a node at any depth, "Hud/Score" starts from any active node named Hud, and
    // "/Hud/Score" accepts Hud only as a root.
    const bool anchored = name.front() == '/';
    if (anchored)
        name.remove_prefix(1);
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos && !anchored) {
        for (const auto& root : roots_) {
            if (Node* found = FindActiveByName(*root, name))
                return found;
        }
        return nullptr;
    }
    // With no slash left, substr(0, npos) takes the whole name: "/Hud" gives `first` "Hud" and an
    // empty `rest`.
    const std::string_view first = name.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    for (const auto& root : roots_) {
        if (anchored) {
            if (root->ActiveInHierarchy() && root->Name() == first) {
                Node* end = root->Find(rest);
                if (end && end->ActiveInHierarchy())
                    return end;
            }
        } else if (Node* found = FindActivePath(*root, first, rest)) {
            return found;
        }
    }
    return nullptr;
}

// `root` must be one of this world's roots, as the search result is used directly. Moving the
// pointer out before the erase leaves an empty slot to remove, so the node lives on with the
// caller.
std::unique_ptr<Node> World::TakeRoot(Node* root) {
    Lifecycle::TreeChanged();
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [root](const auto& owned) { return owned.get() == root; });
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    owned->owningWorld_ = nullptr;
    return owned;
}

void World::InsertRoot(std::unique_ptr<Node> root, int index) {
    Lifecycle::TreeChanged();
    root->owningWorld_ = this;
    // An index outside the list means the end: with three roots, -1 and 7 both become 3.
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        index = static_cast<int>(roots_.size());
    }
    roots_.insert(roots_.begin() + index, std::move(root));
}

void World::SetSceneProvider(SceneProvider provider) {
    provider_ = std::move(provider);
}

bool World::LoadScene(std::string_view name) {
    return ReplaceScene(name);
}

void World::LoadSceneAsync(std::string_view name) {
    pendingAsyncLoads_.emplace_back(name);
}

bool World::ReplaceScene(std::string_view name) {
    // Takes its own copy because `name` may view a string that goes away or changes during the
    // swap, such as activeScene_.
    const std::string sceneName(name);
    std::optional<SceneSource> source;
    if (provider_)
        source = provider_(name);
    if (!source) {
        Log::Error("LoadScene: unknown scene \"" + sceneName + "\"");
        return false;
    }
    // Parsing is finished before any old node is touched, so a template error can still return
    // with the current scene whole.
    std::vector<std::unique_ptr<Node>> nodes;
    try {
        nodes = ParseNodeTemplates(source->text,
                                   source->sourceName.empty() ? sceneName : source->sourceName);
    } catch (const TemplateError& e) {
        Log::Error(e.what());
        return false;
    }

    for (Node* root : Roots()) {
        if (!root->keepAcrossLoads_)
            Destroy(root);
    }
    activeScene_ = sceneName;
    activeSceneIndex_ = source->buildIndex;
    // Every node of the scene is in place before the first Awake, so Awake may look up any.
    std::vector<NodeRef> added;
    for (auto& node : nodes) {
        added.emplace_back(node.get());
        InsertRoot(std::move(node), -1);
        Lifecycle::SetCaches(*added.back().Get(), this, true);
    }
    // Held as NodeRefs because an Awake in one tree may destroy another root that is still to be
    // refreshed.
    for (const NodeRef& ref : added) {
        if (Node* node = ref.Get())
            Lifecycle::RefreshSubtree(*node);
    }
    pendingNotices_.push_back({sceneName, source->buildIndex});
    return true;
}

void World::AddSceneLoadedListener(const SceneLoadedCallback& callback) {
    if (!callback)
        return;
    loadedListeners_.push_back(callback);
}

void World::RemoveSceneLoadedListener(const SceneLoadedCallback& callback) {
    // Takes out the first equal entry; a callback added twice needs two removals.
    auto it = std::find(loadedListeners_.begin(), loadedListeners_.end(), callback);
    if (it != loadedListeners_.end())
        loadedListeners_.erase(it);
}

void World::DeliverSceneLoaded() {
    std::vector<LoadedNotice> notices;
    // Emptied before delivery, so a listener that calls LoadScene queues its notice for the next
    // frame and does not lengthen this loop.
    notices.swap(pendingNotices_);
    for (const LoadedNotice& notice : notices) {
        // Iterates over a copy because listeners may add or remove others; one added here first
        // hears of the next notice.
        const auto listeners = loadedListeners_;
        for (const auto& listener : listeners) {
            // A listener removed by an earlier one in this round is not called.
            if (std::find(loadedListeners_.begin(), loadedListeners_.end(), listener) ==
                loadedListeners_.end()) {
                continue;
            }
            Lifecycle::Guarded([&] { listener(notice.name, notice.buildIndex); });
        }
        Broadcast([&](Component& c) { c.OnLevelWasLoaded(notice.buildIndex); });
    }
}

std::shared_ptr<const World::ActiveComponents> World::CollectComponents() const {
    // The count tells whether the tree changed since the list was made. Returning shared ownership
    // lets a nested rebuild replace active_ without pulling the list from under a pass in
    // progress.
    if (active_ && activeMadeAt_ == Lifecycle::TreeChanges())
        return active_;
    auto out = std::make_shared<ActiveComponents>();
    out->unstarted.reserve(active_ ? active_->unstarted.size() : 0);
    out->updating.reserve(active_ ? active_->updating.size() : 0);
    for (const auto& root : roots_)
        CollectActive(*root, *out);
    active_ = std::move(out);
    activeMadeAt_ = Lifecycle::TreeChanges();
    return active_;
}

// The list is complete before the first call, so components added by a hook are not reached in
// this round, and those destroyed or disabled by one are skipped.
void World::Broadcast(const std::function<void(Component&)>& call) {
    std::vector<ComponentRef<Component>> components;
    for (const auto& root : roots_)
        CollectAll(*root, components);
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled())
            Lifecycle::Guarded([&] { call(*c); });
    }
}

void World::UpdateComponents() {
    const auto components = CollectComponents();
    // Only a component enabled since the last Start pass can be waiting for its Start. Taken
    // before the pass: a component a Start enables may come after it in the list.
    const bool startsDue = Lifecycle::EnablesBeforeStart() != enablesBeforeStartPass_;
    // Say the count is 5 here and a Start then enables a component that stands earlier in the
    // list, making it 6. The next frame sees 6 against 5 and runs the pass again; storing the
    // count after the loop would leave that component unstarted.
    enablesBeforeStartPass_ = Lifecycle::EnablesBeforeStart();
    for (const auto& ref : startsDue ? components->unstarted : kNoComponents) {
        Component* c = ref.Get();
        if (c && !c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            // Set before the call, so this pass does not repeat a Start that failed.
            c->started_ = true;
            Lifecycle::Call(*c, &Component::Start);
        }
    }
    for (const auto& ref : components->updating) {
        Component* c = ref.Get();
        // The list can be older than this frame, so conditions tested when it was made are tested
        // again. started_ keeps Update from coming before Start.
        if (c && c->started_ && !c->emptyUpdate_ && !c->updatesPaused_ && Ticks(*c))
            Lifecycle::Call(*c, &Component::Update);
    }
}

void World::Step(float unscaledSeconds) {
    FrameDemand::Clear();
    ++frame_;
    Time::BeginFrame(unscaledSeconds);
    std::vector<std::string> loads;
    // A LoadSceneAsync call made by a hook during these loads goes into the emptied queue and
    // waits for the next frame.
    loads.swap(pendingAsyncLoads_);
    for (const auto& name : loads)
        ReplaceScene(name);
    DeliverSceneLoaded();
    UpdateComponents();
    // Runs after the updates, so an Invoke with delay 0 made in an Update is carried out in the
    // same frame.
    RunDueInvokes();
    FlushDestroyed();
    TellFrameDemand();
}

void World::TellFrameDemand() const {
    // A load waits for next frame, and so does the Start of a component enabled since the
    // last Start pass.
    if (!pendingAsyncLoads_.empty() || !pendingNotices_.empty() ||
        Lifecycle::EnablesBeforeStart() != enablesBeforeStartPass_) {
        FrameDemand::Now();
        return;
    }
    const double now = Time::TimeSinceStart();
    for (const PendingInvoke& step : invokes_)
        if (!step.hasOwner || step.owner.IsAlive())
            FrameDemand::Within(step.due - now);
}

InvokeId World::Invoke(std::function<void()> action, double scaledSeconds, const Component* owner) {
    if (!action)
        return 0;
    const InvokeId id = nextInvoke_++;
    // hasOwner is stored beside the reference so that a step given no owner is not mistaken for
    // one whose owner has died. Negative delays count as 0.
    invokes_.push_back({id, Time::TimeSinceStart() + std::max(0.0, scaledSeconds),
                        std::move(action), ComponentRef<Component>(const_cast<Component*>(owner)),
                        owner != nullptr});
    return id;
}

bool World::CancelInvoke(InvokeId id) {
    auto it = std::find_if(invokes_.begin(), invokes_.end(),
                           [id](const PendingInvoke& p) { return p.id == id; });
    // Also the outcome when an action cancels its own id, since a step leaves the list before it
    // runs.
    if (it == invokes_.end())
        return false;
    invokes_.erase(it);
    return true;
}

void World::CancelInvokes(const Component* owner) {
    // A null owner cancels nothing; steps without an owner can be cancelled by id.
    if (!owner)
        return;
    const ComponentRef<Component> ref(const_cast<Component*>(owner));
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.hasOwner && p.owner == ref; });
}

bool World::IsInvokePending(InvokeId id) const {
    // A step whose owner died stays in the list until the next RunDueInvokes, so it has to be
    // discounted here.
    return std::any_of(invokes_.begin(), invokes_.end(), [id](const PendingInvoke& p) {
        return p.id == id && (!p.hasOwner || p.owner.IsAlive());
    });
}

int World::PendingInvokeCount() const {
    return static_cast<int>(std::count_if(invokes_.begin(), invokes_.end(), [](const auto& p) {
        return !p.hasOwner || p.owner.IsAlive();
    }));
}

void World::RunDueInvokes() {
    std::erase_if(invokes_,
                  [](const PendingInvoke& p) { return p.hasOwner && !p.owner.IsAlive(); });
    const double now = Time::TimeSinceStart() + kDueTolerance;
    // Steps scheduled while this pass runs wait for a later frame.
    const InvokeId limit = nextInvoke_;
    while (true) {
        auto next = invokes_.end();
        // Searches afresh each time because the last action may have added or cancelled steps. The
        // strict < keeps scheduling order on ties: with ids 1, 2, 3 due at 2.0, 1.5, 2.0 and the
        // time at 2.0, the order is 2, 1, 3.
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
            if (it->id >= limit || it->due > now)
                continue;
            if (next == invokes_.end() || it->due < next->due)
                next = it;
        }
        if (next == invokes_.end())
            return;
        // Moved out and erased before it runs, so the action can change invokes_ without
        // destroying the function being executed.
        PendingInvoke step = std::move(*next);
        invokes_.erase(next);
        // An earlier step of this same pass may have destroyed the owner.
        if (step.hasOwner && !step.owner.IsAlive())
            continue;
        // What a step did may set more going that tells its need only next frame.
        FrameDemand::Now();
        Lifecycle::Guarded([&] { step.action(); });
    }
}

void World::NotifyFocus(bool hasFocus) {
    Broadcast([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::NotifyPause(bool paused) {
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyQuit() {
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

void World::FlushDestroyed() {
    for (int round = 0; !deadNodes_.empty() || !deadComponents_.empty(); ++round) {
        // Rounds 0 to 63 have run by now; what is left stays in the two lists for the next call.
        if (round == kMaxFlushRounds) {
            Log::Error("FlushDestroyed: OnDestroy keeps destroying more; the rest waits a frame");
            return;
        }
        std::vector<std::unique_ptr<Component>> components;
        std::vector<std::unique_ptr<Node>> nodes;
        // The batch is swapped out, so things destroyed by its OnDestroy hooks land in the members
        // and make up the next round.
        components.swap(deadComponents_);
        nodes.swap(deadNodes_);
        // Components first: one destroyed on its own may belong to a node freed below.
        for (auto& c : components)
            Lifecycle::NotifyDestroyed(*c);
        for (auto& n : nodes)
            Lifecycle::NotifyDestroyed(*n);
        // Freed only once the entire batch has been notified, so a hook can still reach others in
        // it. The explicit clears also put components before nodes; left to scope exit, the nodes
        // would go first.
        components.clear();
        nodes.clear();
    }
}

// With neither a parent nor a current world, the copy is freed on return.
Node* Instantiate(const Node& original, Node* parent) {
    auto copy = original.Clone();
    if (parent)
        return parent->AddChild(std::move(copy));
    if (World* world = World::Current())
        return world->AddRoot(std::move(copy));
    return nullptr;
}

}  // namespace eng
