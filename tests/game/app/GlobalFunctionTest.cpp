/*
 * Checks the node helpers for searching, layering and clearing a tree, and the ground distance.
 * Null arguments are part of the contract: a search returns null, and the other helpers leave
 * things as they are.
 */
#include "game/app/GlobalFunction.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {

using game::GlobalFunction;

TEST(GlobalFunction, FindChildComparesEachChildBeforeItsSubtree) {
    eng::Node root("root");
    eng::Node* a = root.CreateChild("a");
    // The node is renamed at once, so the tree holds a "deep" and no "target".
    a->CreateChild("target")->SetName("deep");
    a->Child(0)->CreateChild("x");
    eng::Node* b = root.CreateChild("b");
    eng::Node* second = b->CreateChild("x");
    root.CreateChild("x");

    // The first "x" in depth-first order is under a/deep.
    EXPECT_EQ(GlobalFunction::FindChild(&root, "x"), a->Child(0)->Child(0));
    EXPECT_EQ(GlobalFunction::FindChild(b, "x"), second);
    // The starting node is itself a candidate, not only its descendants.
    EXPECT_EQ(GlobalFunction::FindChild(&root, "root"), &root);
    EXPECT_EQ(GlobalFunction::FindChild(&root, "missing"), nullptr);
    EXPECT_EQ(GlobalFunction::FindChild(nullptr, "x"), nullptr);
}

TEST(GlobalFunction, SetLayerRecurrenceReachesEveryDescendant) {
    eng::Node root("root");
    root.CreateChild("a")->CreateChild("b");
    eng::Node other("other");
    other.SetLayer(7);
    GlobalFunction::SetLayerRecurrence(&root, &other);
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(root.Find("a/b")->Layer(), 7);
    // The cast selects the overload taking a node; without a source node the layer stays at 7.
    GlobalFunction::SetLayerRecurrence(&root, static_cast<const eng::Node*>(nullptr));
    EXPECT_EQ(root.Layer(), 7);
    GlobalFunction::SetLayerRecurrence(&root, 3);
    EXPECT_EQ(root.Find("a/b")->Layer(), 3);
}

TEST(GlobalFunction, ClearChildDestroysEveryChild) {
    eng::World world;
    eng::Node* root = world.CreateRoot("root");
    root->CreateChild("a");
    root->CreateChild("b");
    GlobalFunction::ClearChild(root);
    EXPECT_EQ(root->ChildCount(), 0);
    GlobalFunction::ClearChild(nullptr);
}

TEST(GlobalFunction, GroundDistanceIgnoresHeight) {
    // Despite the name, the result is the plain distance: the square root of 3 * 3 + 4 * 4 is 5,
    // not 25.
    EXPECT_FLOAT_EQ(GlobalFunction::XZSqrMagnitude({0, 5, 0}, {3, -9, 4}), 5.0f);
}

}  // namespace
