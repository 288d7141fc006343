#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifecycle : public ::testing::Test, public test::WorldFixture {};

TEST_F(Lifecycle, HooksFollowAddEnableStartUpdateAndActivation) {
    Node* root = world.CreateRoot("root");
    auto* r = root->AddComponent<Recorder>(&journal, "r");
    EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable"));

    Step();
    EXPECT_THAT(Take(), ElementsAre("r:Start", "r:Update"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:Update"));

    r->SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:OnDisable"));
    r->SetEnabled(true);
    root->SetActive(false);
    root->SetActive(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:OnEnable", "r:OnDisable"));
    root->SetActive(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:OnEnable", "r:Update"));
}

TEST_F(Lifecycle, AwakeWaitsForFirstActivationAndStartForEnabling) {
    Node* root = world.CreateRoot("root");
    Node* panel = root->CreateChild("panel");
    panel->SetActive(false);
    auto* r = panel->AddComponent<Recorder>(&journal, "r");
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    r->SetEnabled(false);
    panel->SetActive(true);
    Step();
    // Awake runs on activation even while disabled; Start waits until it is enabled.
    EXPECT_THAT(Take(), ElementsAre("r:Awake"));
    r->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:OnEnable", "r:Start", "r:Update"));
}

TEST_F(Lifecycle, ParentActivationTogglesEverySubtreeComponentInTreeOrder) {
    Node* root = world.CreateRoot("root");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    Node* inactive = b->CreateChild("off");
    inactive->SetActive(false);
    inactive->AddComponent<Recorder>(&journal, "off");
    Take();

    root->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "b:OnDisable"));
    root->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable", "b:OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update"));
}

TEST_F(Lifecycle, TreesOutsideTheWorldGetNoHooksUntilTheyJoin) {
    auto tmpl = std::make_unique<Node>("template");
    tmpl->CreateChild("child")->AddComponent<Recorder>(&journal, "c");
    auto copy = tmpl->Clone();
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    Node* placed = world.AddRoot(std::move(copy));
    EXPECT_THAT(Take(), ElementsAre("c:Awake", "c:OnEnable"));
    // Moving out of the world (under a parentless template) disables it again.
    placed->Child(0)->SetParent(tmpl.get());
    EXPECT_THAT(Take(), ElementsAre("c:OnDisable"));
    tmpl.reset();
    // Only the copy was ever awake, so only it gets OnDestroy.
    EXPECT_THAT(Take(), ElementsAre("c:OnDestroy"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Node* root = world.CreateRoot("root");
    auto* r = root->AddComponent<Recorder>(&journal, "r");
    r->onUpdate = [&](Recorder& self) {
        if (self.updates == 1)
            self.node()->AddComponent<Recorder>(&journal, "late");
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update", "late:Awake",
                                    "late:OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("late:Start", "r:Update", "late:Update"));
}

TEST_F(Lifecycle, AwakeThatHidesItsNodeLeavesItDisabled) {
    Node* root = world.CreateRoot("root");
    auto* r = root->CreateChild("tip")->AddComponent<Recorder>(&journal, "r");
    EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable"));
    auto* hiding = root->CreateChild("hiding");
    auto owned = std::make_unique<Recorder>(&journal, "h");
    owned->onAwake = [](Recorder& self) { self.node()->SetActive(false); };
    auto* h = owned.get();
    hiding->AddComponent(std::move(owned));
    EXPECT_THAT(Take(), ElementsAre("h:Awake"));
    EXPECT_FALSE(hiding->ActiveSelf());
    Step();
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(h->updates, 0);
}

TEST_F(Lifecycle, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Node* root = world.CreateRoot("root");
    auto* bad = root->AddComponent<Recorder>(&journal, "bad");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("update failed"); };
    auto* good = root->CreateChild("next")->AddComponent<Recorder>(&journal, "good");
    Step(2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_EQ(log.Texts(LogLevel::Exception),
              (std::vector<std::string>{"update failed", "update failed"}));
}

TEST_F(Lifecycle, AppNotificationsReachActiveEnabledComponents) {
    Node* root = world.CreateRoot("root");
    root->AddComponent<Recorder>(&journal, "on");
    root->AddComponent<Recorder>(&journal, "disabled")->SetEnabled(false);
    Node* off = root->CreateChild("off");
    off->AddComponent<Recorder>(&journal, "hidden");
    off->SetActive(false);
    Take();
    world.NotifyFocus(false);
    world.NotifyPause(true);
    world.NotifyQuit();
    EXPECT_THAT(Take(), ElementsAre("on:Focus(0)", "on:Pause(1)", "on:Quit"));
}

// A component without an Update of its own, left out of the update pass after its first.
class Quiet : public Cloneable<Quiet> {
  public:
    explicit Quiet(std::vector<std::string>* journal) : journal_(journal) {}

  protected:
    void Start() override { journal_->push_back("quiet:Start"); }
    void OnApplicationFocus(bool) override { journal_->push_back("quiet:Focus"); }

  private:
    std::vector<std::string>* journal_;
};

// The frame's list of components is kept between frames; every kind of tree change reaches it,
// and components with nothing to update among them change nothing of the order.
TEST_F(Lifecycle, UpdatesFollowEveryChangeOfTheTreeBetweenFrames) {
    Node* a = world.AddRoot(std::make_unique<Node>("a"));
    Node* b = world.AddRoot(std::make_unique<Node>("b"));
    Node* child = a->CreateChild("child");
    a->AddComponent<Quiet>(&journal);
    child->AddComponent<Quiet>(&journal);
    a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    auto* kid = child->AddComponent<Recorder>(&journal, "kid");
    Step();
    Take();
    const auto updates = [&] {
        std::vector<std::string> out;
        for (const std::string& line : Take()) {
            if (line.ends_with(":Update"))
                out.push_back(line.substr(0, line.size() - 7));
        }
        return out;
    };
    Step();
    EXPECT_THAT(updates(), ElementsAre("a", "kid", "b"));
    child->SetActive(false);
    Step();
    EXPECT_THAT(updates(), ElementsAre("a", "b"));
    child->SetActive(true);
    child->SetParent(b);
    Step();
    EXPECT_THAT(updates(), ElementsAre("a", "b", "kid"));
    b->SetSiblingIndex(0);
    Step();
    EXPECT_THAT(updates(), ElementsAre("b", "kid", "a"));
    Destroy(kid);
    b->CreateChild("late")->AddComponent<Recorder>(&journal, "late");
    Step();
    EXPECT_THAT(updates(), ElementsAre("b", "late", "a"));
    Destroy(a);
    Step();
    EXPECT_THAT(updates(), ElementsAre("b", "late"));
    // Left out of the update pass, quiet components (this one and the one that moved with
    // child) still hear what is told to every one.
    b->AddComponent<Quiet>(&journal);
    Step();
    world.NotifyFocus(true);
    EXPECT_THAT(Take(), ElementsAre("quiet:Start", "b:Update", "late:Update", "b:Focus(1)",
                                    "quiet:Focus", "quiet:Focus", "late:Focus(1)"));
}

// Updates on request of the test, as an idle tween pauses its own.
class Pausable : public Cloneable<Pausable, Recorder> {
  public:
    using Cloneable::Cloneable;
    void Pause(bool paused) { PauseUpdates(paused); }
};

// The kept list is not made again after a change that only takes components away; what it
// still holds of them must not be updated, and whatever comes back must come back in tree order.
TEST_F(Lifecycle, KeptListSkipsWhatLeftAndTakesBackWhatReturns) {
    Node* a = world.AddRoot(std::make_unique<Node>("a"));
    Node* b = world.AddRoot(std::make_unique<Node>("b"));
    Node* c = a->CreateChild("c");
    auto* first = a->AddComponent<Recorder>(&journal, "a");
    c->AddComponent<Recorder>(&journal, "c");
    auto* p = b->AddComponent<Pausable>(&journal, "p");
    Step();
    Take();
    const auto updates = [&] {
        Step();
        std::vector<std::string> out;
        for (const std::string& line : Take()) {
            if (line.ends_with(":Update"))
                out.push_back(line.substr(0, line.size() - 7));
        }
        return out;
    };
    EXPECT_THAT(updates(), ElementsAre("a", "c", "p"));
    c->SetActive(false);
    EXPECT_THAT(updates(), ElementsAre("a", "p"));
    // Paused and resumed while the list still holds it.
    p->Pause(true);
    EXPECT_THAT(updates(), ElementsAre("a"));
    p->Pause(false);
    EXPECT_THAT(updates(), ElementsAre("a", "p"));
    // Resumed after a list made while it was paused.
    p->Pause(true);
    c->SetActive(true);
    EXPECT_THAT(updates(), ElementsAre("a", "c"));
    p->Pause(false);
    EXPECT_THAT(updates(), ElementsAre("a", "c", "p"));
    // Moved while inactive, then shown in its new place.
    c->SetActive(false);
    c->SetParent(b);
    EXPECT_THAT(updates(), ElementsAre("a", "p"));
    c->SetActive(true);
    EXPECT_THAT(updates(), ElementsAre("a", "p", "c"));
    // Paused and resumed while hidden, then shown.
    b->SetActive(false);
    p->Pause(true);
    p->Pause(false);
    EXPECT_THAT(updates(), ElementsAre("a"));
    b->SetActive(true);
    EXPECT_THAT(updates(), ElementsAre("a", "p", "c"));
    // A component added to a hidden node comes with the node.
    c->SetActive(false);
    c->AddComponent<Recorder>(&journal, "late");
    Destroy(first);
    EXPECT_THAT(updates(), ElementsAre("p"));
    c->SetActive(true);
    EXPECT_THAT(updates(), ElementsAre("p", "c", "late"));
}

// A subtree that had nothing to start or update when the list was last made is passed by the
// next making; each change that may give it something must bring it back into the walk.
TEST(LifecycleQuiet, ASubtreePassedByComesBackWithWhatMayUpdateInIt) {
    struct Tree {
        std::vector<std::string>* journal = nullptr;
        Node* quiet = nullptr;   // with a quiet component and a paused one
        Node* hidden = nullptr;  // hidden all along, with a component of its own
        Node* deep = nullptr;    // a quiet node under a quiet one, "kept"
        Node* other = nullptr;   // a root of its own
        Pausable* paused = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        const char* updated;
    };
    const Case cases[] = {
        {"a paused component resumes", [](Tree& t) { t.paused->Pause(false); }, "p"},
        {"a component is added", [](Tree& t) { t.quiet->AddComponent<Recorder>(t.journal, "new"); },
         "new"},
        {"a hidden child is shown", [](Tree& t) { t.hidden->SetActive(true); }, "h"},
        {"a component is added below a hidden node, which is shown again",
         [](Tree& t) {
             Node* kept = t.deep->Parent();
             kept->SetActive(false);
             t.deep->AddComponent<Recorder>(t.journal, "new");
             kept->SetActive(true);
         },
         "new"},
        {"a node is moved in", [](Tree& t) { t.other->SetParent(t.quiet); }, "o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WorldFixture f;
        Tree t;
        t.journal = &f.journal;
        Node* root = f.world.AddRoot(std::make_unique<Node>("root"));
        t.quiet = root->CreateChild("q");
        t.quiet->AddComponent<Quiet>(t.journal);
        t.paused = t.quiet->AddComponent<Pausable>(t.journal, "p");
        t.paused->Pause(true);
        t.hidden = t.quiet->CreateChild("h");
        t.hidden->AddComponent<Recorder>(t.journal, "h");
        t.hidden->SetActive(false);
        t.deep = t.quiet->CreateChild("kept")->CreateChild("deep");
        t.other = f.world.AddRoot(std::make_unique<Node>("other"));
        t.other->AddComponent<Recorder>(t.journal, "o");
        f.Step();
        // Made again with q's subtree quiet: its one component has learnt its Update is empty.
        f.world.CreateRoot("later")->AddComponent<Recorder>(t.journal, "later");
        f.Step();
        c.change(t);
        f.Step(2);
        f.journal.clear();
        f.Step();
        EXPECT_THAT(f.journal, ::testing::Contains(std::string(c.updated) + ":Update"));
    }
}
}  // namespace
}  // namespace eng
