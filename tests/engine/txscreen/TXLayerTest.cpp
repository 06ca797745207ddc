/*
 * Tests the layer base class through a minimal subclass. The tests expect each new layer to go to
 * the front of the shared static view stack, and leaving scope to take it off again.
 * removeFromViewStack is expected to be harmless for a layer that is no longer a member. A layer
 * holds one touch id at a time unless it is told to accept all touches.
 */
#include "engine/txscreen/TXLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tarnex;

// Concrete layer with empty render and update overrides; tag identifies each instance when walking
// the stack.
struct TestLayer : TXLayer {
    explicit TestLayer(int t)
        : tag(t)
    {
    }
    void render() override { }
    void update(float) override { }
    int tag;
};

// Walks the shared stack from its first node and casts each node back, so it is valid only while
// every member is a TestLayer.
std::vector<int> stackTags()
{
    std::vector<int> out;
    for (auto* n = TXViewStack::m_viewStack.getFirst(); n != nullptr; n = n->getNext())
        out.push_back(static_cast<TestLayer*>(n)->tag);
    return out;
}

TEST(TXLayerTest, StackHoldsNewestFirst)
{
    {
        TestLayer a(1), b(2), c(3);
        EXPECT_EQ(stackTags(), (std::vector<int> {3, 2, 1}));
        EXPECT_EQ(TXViewStack::m_iViewStackSz, 3);
        TXViewStack::removeFromViewStack(&b);
        TXViewStack::removeFromViewStack(&b); // not a member any more
        EXPECT_EQ(stackTags(), (std::vector<int> {3, 1}));
        EXPECT_EQ(TXViewStack::m_iViewStackSz, 2);
    }
    // All three layers have left scope here, so their destructors must have unlinked them and
    // brought the count to zero.
    EXPECT_EQ(TXViewStack::m_iViewStackSz, 0);
    EXPECT_EQ(TXViewStack::m_viewStack.getFirst(), nullptr);
}

TEST(TXLayerTest, LayerFollowsOneTouch)
{
    TestLayer layer(1);
    EXPECT_FALSE(layer.isVisible());
    int result = 7;
    TXTouchArgs three;
    three.id = 3;
    TXTouchArgs four;
    four.id = 4;
    // Touch 3 arrives first and is captured; touch 4 is refused while 3 is held, for begin, move
    // and end alike.
    EXPECT_TRUE(layer.touchBegan(result, three));
    EXPECT_FALSE(layer.touchBegan(result, four));
    EXPECT_TRUE(layer.touchMoved(result, three));
    EXPECT_FALSE(layer.touchMoved(result, four));
    EXPECT_FALSE(layer.touchEnded(result, four));
    EXPECT_TRUE(layer.touchEnded(result, three));
    EXPECT_EQ(layer.getCapturedTouch(), -1);
    // result still holds 7, so none of these calls wrote it.
    EXPECT_EQ(result, 7);

    // Accepting all touches lets a second id begin while the first is held; touchCancelled then
    // clears the capture to -1.
    layer.setAcceptsAllTouches(true);
    EXPECT_TRUE(layer.touchBegan(result, three));
    EXPECT_TRUE(layer.touchBegan(result, four));
    EXPECT_TRUE(layer.touchEnded(result, three));
    layer.touchCancelled();
    EXPECT_EQ(layer.getCapturedTouch(), -1);
}

} // namespace
