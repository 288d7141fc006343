/*
 * Exercises a tree of named nodes: path lookup, activity, cloning, moves between parents,
 * transforms and component lookup by type. Several tests share the tree from MakeCardTree, whose
 * two children have the same name and whose first branch is inactive, so a lookup that mixes up
 * order or activity gives a different answer. Counter is the component attached in most lookups,
 * and its node references show how a clone redirects links. A top node is owned by a unique_ptr,
 * the stack or a World, while the nodes below it belong to the tree and are handled by plain
 * pointers.
 */
#include "engine/core/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/core/TestComponents.h"

namespace eng {
namespace {

using ::testing::ElementsAre;

// root
//   info (inactive)
//     hp
//     name
//   info        (a second node with the same name)
//     att
std::unique_ptr<Node> MakeCardTree() {
    auto root = std::make_unique<Node>("card");
    Node* info = root->CreateChild("info");
    info->CreateChild("hp");
    info->CreateChild("name");
    info->SetActive(false);
    // Created last, so it is Child(1); the tests reach it by index because a path finds the first
    // "info" instead.
    root->CreateChild("info")->CreateChild("att");
    return root;
}

TEST(NodeFind, WalksRelativePathsThroughInactiveNodes) {
    auto root = MakeCardTree();
    Node* firstInfo = root->Child(0);
    struct Case {
        const char* path;
        const Node* expected;
    };
    // Paths are relative to the starting node, so "card" does not appear in them and the empty
    // path is the start itself. A leading, trailing or doubled slash makes an empty segment, which
    // matches no child.
    const Case cases[] = {
        {"info/hp", firstInfo->Child(0)},
        {"info/name", firstInfo->Child(1)},
        {"info", firstInfo},
        {"", root.get()},
        // Only the first "info" is searched, like a path lookup, not a subtree search.
        {"info/att", nullptr},
        {"info/hp/deeper", nullptr},
        {"missing", nullptr},
        {"info//hp", nullptr},
        {"/info", nullptr},
        {"info/", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(root->Find(c.path), c.expected) << "path \"" << c.path << "\"";
    }
    // Unlike the argument of Find, Path includes the name of the top node.
    EXPECT_EQ(root->Find("info/hp")->Path(), "card/info/hp");
}

TEST(NodeActivity, ActiveInHierarchyFollowsEveryAncestor) {
    auto root = MakeCardTree();
    Node* info = root->Child(0);
    Node* hp = info->Find("hp");
    // The node's own flag stays true under an inactive parent; only the combined state is false.
    // That is why switching info on is enough to bring hp back.
    EXPECT_TRUE(hp->ActiveSelf());
    EXPECT_FALSE(hp->ActiveInHierarchy());
    info->SetActive(true);
    EXPECT_TRUE(hp->ActiveInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(hp->ActiveInHierarchy());
    EXPECT_TRUE(info->ActiveSelf());
}

// Holds one reference meant for a node inside the cloned tree and one for a node beyond it, so
// that a single clone shows both results of Map.
class Counter : public Cloneable<Counter> {
  public:
    int value = 0;
    NodeRef target;
    NodeRef outside;

    void RemapNodes(const NodeRemap& remap) override {
        target = remap.Map(target);
        outside = remap.Map(outside);
    }
};

TEST(NodeClone, CopyIsDeepAndIndependent) {
    // A separate tree that the clone does not cover, kept alive to the end because
    // counter->outside refers to it.
    auto world = std::make_unique<Node>("elsewhere");
    auto original = MakeCardTree();
    original->SetLayer(5);
    // Values that differ from a fresh node's, so a field left out of the copy would show.
    original->Child(1)->SetLocalPosition({1, 2, 3});
    original->Child(1)->SetLocalEulerAngles({0, 0, 90});
    original->Child(1)->SetLocalScale({2, 2, 2});
    auto* counter = original->AddComponent<Counter>();
    counter->value = 7;
    counter->target = original->Find("info/hp");
    counter->outside = world.get();

    auto copy = original->Clone();

    EXPECT_EQ(copy->Name(), "card");
    EXPECT_EQ(copy->Layer(), 5);
    ASSERT_NE(copy->Find("info/name"), nullptr);
    EXPECT_FALSE(copy->Child(0)->ActiveSelf());
    EXPECT_FALSE(copy->Find("info/hp")->ActiveInHierarchy());
    EXPECT_EQ(copy->Child(1)->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->Child(1)->LocalEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(copy->Child(1)->LocalScale(), (Vec3{2, 2, 2}));

    auto* copied = copy->GetComponent<Counter>();
    // Stops here on null, since the checks below read through the pointer.
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, counter);
    EXPECT_EQ(copied->node(), copy.get());
    EXPECT_EQ(copied->value, 7);
    // References into the copied subtree follow the copy; others stay.
    EXPECT_EQ(copied->target.Get(), copy->Find("info/hp"));
    EXPECT_EQ(copied->outside.Get(), world.get());

    // Change the copy in three ways, then look at the original: its value is still 7, "hp" is
    // still found under its old name, and its first child still has two children, not three.
    copied->value = 1;
    copy->Find("info/hp")->SetName("changed");
    copy->Child(0)->CreateChild("extra");
    EXPECT_EQ(counter->value, 7);
    EXPECT_NE(original->Find("info/hp"), nullptr);
    EXPECT_EQ(original->Child(0)->ChildCount(), 2);
    EXPECT_NE(copy->Handle(), original->Handle());
}

TEST(NodeParent, SetParentMovesKeepsLocalTransformAndRefusesCycles) {
    LogCapture log;
    World world;
    Node* a = world.CreateRoot("a");
    Node* b = world.CreateRoot("b");
    Node* child = a->CreateChild("child");
    child->SetLocalPosition({5, 6, 0});

    EXPECT_TRUE(child->SetParent(b));
    EXPECT_EQ(child->Parent(), b);
    EXPECT_EQ(a->ChildCount(), 0);
    EXPECT_EQ(child->LocalPosition(), (Vec3{5, 6, 0}));

    // child is already under b, so this move would close a loop, and the next one would make b its
    // own parent. Each refusal logs one error, which gives the count of 2 below.
    EXPECT_FALSE(b->SetParent(child));
    EXPECT_FALSE(b->SetParent(b));
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Null parent: the node becomes a root of its world, at the requested place.
    EXPECT_TRUE(child->SetParent(nullptr, 0));
    // The roots were a and b; index 0 puts child ahead of both.
    EXPECT_EQ(world.Roots().front(), child);
    EXPECT_EQ(child->SiblingIndex(), 0);
    EXPECT_EQ(child->GetWorld(), &world);

    // This node is owned by the unique_ptr here. Taking it in through a plain pointer would give
    // it two owners, so the move is refused and a stays empty.
    auto detached = std::make_unique<Node>("loose");
    EXPECT_FALSE(detached->SetParent(a));
    EXPECT_EQ(a->ChildCount(), 0);
}

TEST(NodeParent, InsertAndReorderChildren) {
    Node root("root");
    root.CreateChild("a");
    root.CreateChild("c");
    // Index 1 puts it between the others: a, b, c.
    root.AddChild(std::make_unique<Node>("b"), 1);
    // An index past the end means the last place, so moving a turns a, b, c into b, c, a.
    root.Child(0)->SetSiblingIndex(99);
    std::vector<std::string> names;
    for (int i = 0; i < root.ChildCount(); ++i)
        names.push_back(root.Child(i)->Name());
    EXPECT_THAT(names, ElementsAre("b", "c", "a"));
    EXPECT_EQ(root.Child(3), nullptr);
    EXPECT_EQ(root.Child(-1), nullptr);
}

TEST(NodeTransform, WorldPositionComposesParents) {
    Node root("root");
    root.SetLocalPosition({100, 0, 0});
    root.SetLocalEulerAngles({0, 0, 90});
    root.SetLocalScale({2, 2, 2});
    Node* child = root.CreateChild("child");
    child->SetLocalPosition({10, 0, 0});
    const Vec3 p = child->WorldPosition();
    // Scaled to 20, turned a quarter counter-clockwise about z, then moved by 100 in x.
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 20.0f, 1e-4f);
    // WorldPosition is where the child's own origin lands, so mapping it back gives zero, not the
    // child's local position of 10.
    const Vec3 back = child->WorldToLocalMatrix().TransformPoint(p);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
}

TEST(NodeComponents, LookupsByTypeAcrossTheSubtree) {
    auto root = MakeCardTree();
    auto* top = root->AddComponent<Counter>();
    // Sits below the inactive "info", so only lookups that pass true can see it.
    auto* hidden = root->Find("info/hp")->AddComponent<Counter>();
    auto* visible = root->Child(1)->Find("att")->AddComponent<Counter>();

    EXPECT_EQ(root->GetComponent<Counter>(), top);
    EXPECT_EQ(root->GetComponent<test::Recorder>(), nullptr);
    EXPECT_EQ(root->Child(1)->GetComponentInChildren<Counter>(), visible);
    EXPECT_THAT(root->GetComponentsInChildren<Counter>(), ElementsAre(top, visible));
    // The order is depth first with a node before its children: the root, then the first branch,
    // then the second.
    EXPECT_THAT(root->GetComponentsInChildren<Counter>(true), ElementsAre(top, hidden, visible));
    // The search starts at an inactive node, and without the flag nothing below it counts either.
    EXPECT_EQ(root->Child(0)->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root->Child(0)->GetComponentInChildren<Counter>(true), hidden);
    // The upward search begins with the node itself, and finds the component although the node is
    // inactive in its hierarchy.
    EXPECT_EQ(hidden->node()->GetComponentInParent<Counter>(), hidden);
    root->AddComponent<Counter>();
    EXPECT_EQ(root->GetComponents<Counter>().size(), 2u);
}

// A lookup is answered from what was found before until the node's components change.
TEST(NodeComponents, LookupsFollowComponentsAddedAndDestroyed) {
    World world;
    Node* node = world.AddRoot(std::make_unique<Node>("n"));
    // Asking before anything is attached lets the node remember a miss, which the later additions
    // must undo.
    EXPECT_EQ(node->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(node->GetComponent<Component>(), nullptr);
    auto* recorder = node->AddComponent<test::Recorder>(nullptr, "r");
    EXPECT_EQ(node->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(node->GetComponent<Component>(), recorder);
    auto* counter = node->AddComponent<Counter>();
    EXPECT_EQ(node->GetComponent<Counter>(), counter);
    // A lookup by the common base gives the component added first, so the later counter does not
    // displace the recorder.
    EXPECT_EQ(node->GetComponent<Component>(), recorder);
    // No frame is stepped after this, so the lookups must stop seeing the recorder at once and the
    // base lookup must move on to the counter.
    Destroy(recorder);
    EXPECT_EQ(node->GetComponent<test::Recorder>(), nullptr);
    EXPECT_EQ(node->GetComponent<Component>(), counter);
    const Node& constNode = *node;
    EXPECT_EQ(constNode.GetComponent<const Counter>(), counter);
    // The clone must answer with its own counter, not with one remembered from the source node.
    std::unique_ptr<Node> copy = node->Clone();
    EXPECT_NE(copy->GetComponent<Counter>(), nullptr);
    EXPECT_NE(copy->GetComponent<Counter>(), counter);
}

// An interface some components implement beside being components: its part of them sits away
// from their Component part.
struct Tinted {
    virtual ~Tinted() = default;
    virtual int Tint() const = 0;
};
// Tinted is the second base, so a Tinted pointer to this object holds another address than its
// Counter pointer. Clone makes the full class, so a copy keeps its Tinted part.
class TintedCounter : public Counter, public Tinted {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<TintedCounter>(*this);
    }
    int Tint() const override { return 7; }
};

// Asked over and over of the same classes (the answers are learnt once for each), every lookup
// gives what dynamic_cast gives, at the right place within the component.
TEST(NodeComponents, LookupsByInterfaceAndBaseFindTheRightPart) {
    auto root = std::make_unique<Node>("root");
    auto* counter = root->CreateChild("plain")->AddComponent<Counter>();
    auto* tinted = root->CreateChild("tinted")->AddComponent<TintedCounter>();
    auto* recorder = root->CreateChild("other")->AddComponent<test::Recorder>(nullptr, "r");
    for (int round = 0; round < 3; ++round) {
        // The cast shifts the pointer to the Tinted part, and the comparison is by address, so a
        // lookup returning the start of the component would fail.
        EXPECT_THAT(root->GetComponentsInChildren<Tinted>(true),
                    ElementsAre(static_cast<Tinted*>(tinted)));
        EXPECT_EQ(root->Find("tinted")->GetComponent<Tinted>()->Tint(), 7);
        EXPECT_THAT(root->GetComponentsInChildren<Counter>(true), ElementsAre(counter, tinted));
        EXPECT_EQ(root->Find("tinted")->GetComponents<TintedCounter>().size(), 1u);
        // That a class does not match must hold in the repeated rounds too.
        EXPECT_EQ(root->Find("other")->GetComponents<Tinted>().size(), 0u);
        EXPECT_THAT(root->GetComponentsInChildren<Component>(true),
                    ElementsAre(counter, tinted, recorder));
    }
}

}  // namespace
}  // namespace eng
