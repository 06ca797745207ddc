// Scene nodes: the tree, dirty bits and the per-frame update, bounds,
// lighting inheritance, render order from names, and cloning.
#include "engine/txscene/TXGraphObject.h"
#include "engine/txscene/TXBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex;
using Node = TXGraphObject;

// Passing every dirty bit to update makes each call below rebuild all derived state.
constexpr unsigned kAll = Node::kAllBits;

TEST(TXGraphObjectTest, UpdateBuildsTransformsAndClearsTheMarks)
{
    // Children are created with new and handed to addChild; the test never deletes them.
    Node root(nullptr, 0);
    auto* child = new Node(nullptr, 0);
    root.addChild(child);
    // A freshly attached node is expected to carry every dirty bit.
    EXPECT_EQ(child->getDirtyFlags(), kAll) << "a new node is all marked";
    root.setLocalPosition(1, 0, 0);
    child->setLocalPosition(0, 2, 0);
    // World position is the parent's (1, 0, 0) plus the child's (0, 2, 0), giving (1, 2, 0), and
    // the update clears all marks.
    root.update(0.0f, kAll);
    EXPECT_EQ(child->getWorldPosition(), (TXVector3 {1, 2, 0}));
    EXPECT_EQ(child->getDirtyFlags(), 0u);

    // Setting an unchanged position leaves the flags clear, but setting an unchanged scale of (1,
    // 1, 1) still marks the transform.
    child->setLocalPosition(0, 2, 0);
    EXPECT_EQ(child->getDirtyFlags(), 0u) << "the same position marks nothing";
    child->setLocalScale(1, 1, 1);
    EXPECT_NE(child->getDirtyFlags() & Node::kDirtyTransform, 0u) << "a scale always marks";
    root.setLocalPosition(5, 0, 0);
    root.update(0.0f, kAll);
    // After the root moves to x = 5 the child's world position becomes (5, 2, 0) with no change to
    // the child itself.
    EXPECT_EQ(child->getWorldPosition(), (TXVector3 {5, 2, 0})) << "a moved parent moves the child";
}

TEST(TXGraphObjectTest, TreeMovesChildrenAndRefusesLoops)
{
    Node a(nullptr, 0), b(nullptr, 0);
    auto* c = new Node(nullptr, 0);
    auto* d = new Node(nullptr, 0);
    a.addChild(c);
    c->addChild(d);
    EXPECT_EQ(d->getRoot(), &a);
    EXPECT_EQ(a.getRoot(), &a);
    // Reparenting c moves it, with d below it, from a to b, leaving a childless.
    b.addChild(c);
    EXPECT_EQ(c->getParent(), &b);
    EXPECT_EQ(a.getFirstChild(), nullptr);
    // Adding an existing child again must not duplicate it, so b's first and last child stay the
    // same node.
    b.addChild(c);
    EXPECT_EQ(b.getFirstChild(), b.getLastChild()) << "adding a child again changes nothing";
    // b is an ancestor of d through c, so attaching b below d would form a loop; the call is
    // refused and b stays without a parent.
    d->addChild(&b);
    EXPECT_EQ(b.getParent(), nullptr) << "a node cannot go below its own descendant";
    // A null root or a null name returns null rather than searching.
    EXPECT_EQ(Node::findByName(nullptr, "x"), nullptr);
    EXPECT_EQ(Node::findByName(&b, nullptr), nullptr);
    d->setName("Needle");
    EXPECT_EQ(Node::findByName(&b, "Needle"), d);
}

TEST(TXGraphObjectTest, BoundsHoldEnabledDescendantsOnly)
{
    Node root(nullptr, 0);
    auto* near = new Node(nullptr, 0);
    auto* far = new Node(nullptr, 0);
    root.addChild(near);
    root.addChild(far);
    near->setLocalAABB(TXAABB({-1, -1, -1}, {1, 1, 1}));
    far->setLocalAABB(TXAABB({-1, -1, -1}, {1, 1, 1}));
    far->setLocalPosition(10, 0, 0);
    root.update(0.0f, kAll);
    // The far box is centred at x = 10 with half size 1, so the root's merged box reaches x = 11.
    EXPECT_FLOAT_EQ(root.getWorldAABB().maximum.x, 11.0f);

    far->setEnabled(false);
    root.update(0.0f, kAll);
    // With the far node disabled only the near box counts, so the maximum drops to 1.
    EXPECT_FLOAT_EQ(root.getWorldAABB().maximum.x, 1.0f) << "a disabled node is left out";
    far->setEnabled(true);
    // Re-enabling a child is expected to mark the root's bounds dirty, so the next update merges
    // the far box back in.
    EXPECT_NE(root.getDirtyFlags() & Node::kDirtyBounds, 0u);
    root.update(0.0f, kAll);
    EXPECT_FLOAT_EQ(root.getWorldAABB().maximum.x, 11.0f);

    // A node with no local box gets a zero-radius sphere and zero half-extents, both placed at its
    // world position (3, 4, 5).
    Node empty(nullptr, 0);
    empty.setLocalPosition(3, 4, 5);
    empty.update(0.0f, kAll);
    EXPECT_EQ(empty.getWorldBoundingSphere().radius, 0.0f);
    EXPECT_EQ(empty.getWorldBoundingSphere().center, (TXVector3 {3, 4, 5}));
    EXPECT_EQ(empty.getWorldAABB().halfExtents, (TXVector3 {0, 0, 0}));
}

TEST(TXGraphObjectTest, SphereMerging)
{
    struct Case {
        TXBoundingSphere a, b, expected;
    };
    // When one sphere holds the other the larger is returned, and equal spheres give b. Spheres
    // apart span x = -3 to 3 here, giving centre 0 and radius 3.
    const Case cases[] = {
        {{{0, 0, 0}, 5}, {{1, 0, 0}, 1}, {{0, 0, 0}, 5}}, // b inside a
        {{{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}}, // a inside b
        {{{0, 0, 0}, 2}, {{0, 0, 0}, 2}, {{0, 0, 0}, 2}}, // equal: b
        {{{-2, 0, 0}, 1}, {{2, 0, 0}, 1}, {{0, 0, 0}, 3}}, // apart
    };
    for (const Case& c : cases) {
        TXBoundingSphere out;
        TXBoundingSphere::computeBoundingVolume(c.a, c.b, out);
        EXPECT_NEAR(out.radius, c.expected.radius, 1e-5f);
        EXPECT_NEAR((out.center - c.expected.center).length(), 0.0f, 1e-5f);
    }
}

// The second argument of setLightingEnabled is a priority: a child's setting of equal priority
// replaces the ancestor's, and one of priority 0 is ignored in favour of it.
TEST(TXGraphObjectTest, LightingOfTheNearestPrioritySetting)
{
    Node root(nullptr, 0);
    auto* own = new Node(nullptr, 0);
    auto* unset = new Node(nullptr, 0);
    root.addChild(own);
    root.addChild(unset);
    root.setLightingEnabled(true, 1);
    own->setLightingEnabled(false, 1);
    unset->setLightingEnabled(false, 0);
    root.update(0.0f, kAll);
    ASSERT_NE(own->findLightingState(), nullptr);
    EXPECT_EQ(own->findLightingState()->enabled, 0) << "its own setting of equal priority";
    ASSERT_NE(unset->findLightingState(), nullptr);
    EXPECT_EQ(unset->findLightingState()->enabled, 1) << "priority 0 takes the ancestor's";
}

TEST(TXGraphObjectTest, RenderOrderFromTheName)
{
    struct Case {
        const char* name;
        int order;
    };
    const Case cases[] = {{"Glass_SORT12", 12}, {"Glass_SORT", 0}, {"Glass", 0}};
    for (const Case& c : cases) {
        Node parent(nullptr, 0);
        auto* child = new Node(nullptr, 0);
        parent.addChild(child);
        parent.setName(c.name);
        // A render order of 99 is set first, so a name without "_SORT" is expected to leave it
        // unchanged.
        parent.setRenderOrder(99, 1);
        // "_SORT" followed by digits gives that number (12); "_SORT" with no digits gives 0. The
        // value is expected on the child as well as on the node whose name was read.
        parent.setRenderOrderFromName();
        const int expected = std::string(c.name).find("_SORT") == std::string::npos ? 99 : c.order;
        EXPECT_EQ(parent.getRenderOrder(), expected) << c.name;
        EXPECT_EQ(child->getRenderOrder(), expected) << c.name << " below";
    }
}

TEST(TXGraphObjectTest, CloneCopiesTransformsAndChildrenAsPlainNodes)
{
    Node root(nullptr, 0);
    auto* original = new Node(nullptr, 0);
    auto* child = new Node(nullptr, 0);
    root.addChild(original);
    original->addChild(child);
    original->setLocalPosition(1, 2, 3);
    original->setLocalScale(2, 2, 2);
    child->setLocalPosition(0, 1, 0);
    child->setLocalAABB(TXAABB({-1, -1, -1}, {1, 1, 1}));
    root.update(0.0f, kAll);

    auto* copy = new Node(nullptr, 0);
    // The copy is expected to join the original's parent, take its local position and scale, and
    // get new children of the plain node type rather than sharing the original's child.
    original->clone(*copy);
    EXPECT_EQ(copy->getParent(), &root);
    EXPECT_EQ(copy->getLocalPosition(), original->getLocalPosition());
    EXPECT_EQ(copy->getLocalScale(), original->getLocalScale());
    ASSERT_NE(copy->getFirstChild(), nullptr);
    EXPECT_NE(copy->getFirstChild(), child);
    EXPECT_EQ(copy->getFirstChild()->getNodeType(), static_cast<uint32_t>(Node::kPlain));
    EXPECT_EQ(copy->getFirstChild()->getLocalPosition(), child->getLocalPosition());
    // After an update the copy's world box matches the original's, showing that its copied child
    // keeps the same position and local box.
    root.update(0.0f, kAll);
    EXPECT_EQ(copy->getWorldAABB().maximum, original->getWorldAABB().maximum);
}

} // namespace
