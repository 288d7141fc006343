/*
 * Checks that destruction happens in two stages. Destroy detaches a node or component at once,
 * kills the weak handles to it and sends OnDisable; OnDestroy follows when Step ends the frame,
 * and until then the memory stays valid. Recorder components write their callbacks to a journal,
 * which Take returns and empties, so the tests can compare exact orders. The last tests cover the
 * end of a world, destruction without a world, and the count of live objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Destruction : public ::testing::Test, public test::WorldFixture {};

TEST_F(Destruction, DetachesAtOnceAndFreesAtTheEndOfTheFrame) {
    Node* parent = world.CreateRoot("UIParent");
    Node* panel = parent->CreateChild("LoginUI");
    Node* button = panel->CreateChild("ok");
    NodeRef panelRef = panel;
    NodeRef buttonRef = button;
    button->AddComponent<Recorder>(&journal, "b");
    // Empties the journal of the entries from creation, so the checks below see only what
    // destruction adds.
    Take();

    Destroy(panel);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(parent->Find("LoginUI"), nullptr);
    EXPECT_EQ(world.FindActive("ok"), nullptr);
    EXPECT_FALSE(panelRef.IsAlive());
    EXPECT_FALSE(buttonRef.IsAlive());
    // Still in memory until the flush, so a handler running on it may finish.
    EXPECT_TRUE(panel->IsDestroyed());
    EXPECT_EQ(panel->Name(), "LoginUI");
    EXPECT_THAT(Take(), ElementsAre("b:OnDisable"));

    // The journal after the next Step holds a single OnDestroy and no further OnDisable, so the
    // repeated call adds nothing.
    Destroy(panel);  // twice is harmless
    Step();
    EXPECT_THAT(Take(), ElementsAre("b:OnDestroy"));
}

TEST_F(Destruction, ComponentDestroyingItsOwnNodeAndASiblingInUpdate) {
    Node* root = world.CreateRoot("root");
    Node* self = root->CreateChild("self");
    Node* sibling = root->CreateChild("sibling");
    Node* later = root->CreateChild("later");
    auto* killer = self->AddComponent<Recorder>(&journal, "killer");
    self->AddComponent<Recorder>(&journal, "selfPeer");
    sibling->AddComponent<Recorder>(&journal, "sibling");
    later->AddComponent<Recorder>(&journal, "later");
    Step();
    Take();

    killer->onUpdate = [&](Recorder& me) {
        Destroy(me.node());
        Destroy(sibling);
        // The node is detached but its memory is still valid here.
        EXPECT_EQ(me.node()->Name(), "self");
    };
    Step();
    // Destruction inside Update takes effect within the same pass: selfPeer and sibling lose their
    // Update because they were disabled before their turn, while later still gets its own. The
    // OnDestroy calls come after all updates, in the order of destruction.
    EXPECT_THAT(Take(), ElementsAre("killer:Update", "killer:OnDisable", "selfPeer:OnDisable",
                                    "sibling:OnDisable", "later:Update", "killer:OnDestroy",
                                    "selfPeer:OnDestroy", "sibling:OnDestroy"));
    EXPECT_EQ(root->ChildCount(), 1);
    Step();
    EXPECT_THAT(Take(), ElementsAre("later:Update"));
}

TEST_F(Destruction, DestroyingAComponentRemovesItAtOnce) {
    Node* root = world.CreateRoot("root");
    auto* r = root->AddComponent<Recorder>(&journal, "r");
    ComponentRef<Recorder> ref = r;
    Take();
    Destroy(r);
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_THAT(Take(), ElementsAre("r:OnDisable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r:OnDestroy"));
}

TEST_F(Destruction, OnDestroyMayDestroyMoreInTheSameFlush) {
    Node* root = world.CreateRoot("root");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    auto* ra = a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    // b is destroyed while the flush is already running; the single Step below must still reach
    // its OnDestroy, so the flush has to take in objects added on the way.
    ra->onDestroy = [b](Recorder&) { Destroy(b); };
    Destroy(a);
    Step();
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_THAT(journal, testing::Contains("b:OnDestroy"));
}

TEST_F(Destruction, WeakHandleStaysDeadWhenItsSlotIsReused) {
    Node* first = world.CreateRoot("first");
    const NodeRef old = first;
    const auto slot = old.Id().slot;
    Destroy(first);
    Step();

    // The freed slot is handed out again, possibly at the same address.
    Node* second = world.CreateRoot("second");
    const NodeRef fresh = second;
    EXPECT_EQ(fresh.Id().slot, slot);
    // The slot number alone cannot tell the two nodes apart; the changed generation is what keeps
    // the old handle from reaching the new node.
    EXPECT_NE(fresh.Id().generation, old.Id().generation);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(fresh.Get(), second);
    EXPECT_NE(old, fresh);
}

TEST_F(Destruction, WorldTeardownEndsEveryComponent) {
    // Declared outside the block because the world writes its last entries here while it is being
    // torn down.
    std::vector<std::string> log;
    {
        World inner;
        inner.CreateRoot("x")->AddComponent<Recorder>(&log, "x");
        EXPECT_EQ(World::Current(), &inner);
    }
    // Worlds nest: the inner one was current while it lived, and its end makes the fixture's world
    // current again.
    EXPECT_EQ(World::Current(), &world);
    EXPECT_THAT(log, ElementsAre("x:Awake", "x:OnEnable", "x:OnDisable", "x:OnDestroy"));
}

TEST(DestructionWithoutWorld, FreesAtOnceAndRefusesUnownedRoots) {
    LogCapture log;
    ASSERT_EQ(World::Current(), nullptr);
    auto tmpl = std::make_unique<Node>("template");
    NodeRef child = tmpl->CreateChild("child");
    // With no world there is no frame end to wait for, so the child is freed at once.
    Destroy(child.Get());
    EXPECT_EQ(tmpl->ChildCount(), 0);
    // The unique_ptr owns this root, so freeing it here would lead to a second delete; the call
    // logs an error and leaves the node alive.
    Destroy(tmpl.get());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Destroy: node \"template\" is not in a tree; release the tree that "
                             "owns it instead"));
    EXPECT_FALSE(tmpl->IsDestroyed());
}

TEST(Handles, NoObjectOutlivesItsTree) {
    const int before = Object::LiveCount();
    {
        World world;
        Node* root = world.CreateRoot("root");
        root->CreateChild("a")->AddComponent<Recorder>(nullptr, "a");
        // No Step follows, so this node is still waiting to be freed when the world ends, and the
        // teardown must take care of it.
        Destroy(root->CreateChild("gone"));
        // The clone is not attached to the world; it is declared after it and therefore goes first
        // when the block ends.
        auto loose = root->Clone();
        EXPECT_GT(Object::LiveCount(), before);
    }
    EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace eng
