/*
 * Tests the block animation engine kept in MPP_UIView's static state. beginAnimations opens a
 * block on a stack, property setters inside it record changes, and commitAnimations closes it.
 * Each _ProcessAnimations pass then advances every committed block by the global ticks clock. The
 * fixture moves one 20 by 20 view by its centre and advances ticks 0.02 per frame. TearDown checks
 * that each test leaves no block behind and the stack pointer back at -1.
 */
#include "ViewFixture.h"

#include "objects/runtime/dArray.h"
#include "objects/runtime/dNumber.h"
#include "objects/runtime/dString.h"

#include <cmath>

namespace {

// A delegate that records its stop calls and their arguments.
class dStopListener : public dCocoa::dObject {
    D_DECLARE_CLASS(dStopListener, dCocoa::dObject)

public:
    // Receives the stop call's arguments as one array: the block's id string, then a boxed
    // finished flag. The total count is recorded so the test can check that three arrive.
    dCocoa::dObject* stopped(dCocoa::dArray* arguments)
    {
        ++calls;
        id = dCocoa::_TOSTL(static_cast<dCocoa::dString*>(arguments->objectAt(0)));
        finished = static_cast<dCocoa::dValue*>(arguments->objectAt(1))->boolValue();
        argumentCount = arguments->count();
        return nullptr;
    }

    int calls = 0;
    std::string id;
    bool finished = false;
    long argumentCount = 0;

protected:
    dStopListener() = default;
};
// The comma expression after this registers "stopped" in the class's method table during static
// initialisation, before any test runs, so the selector name given to a block can be found.
D_IMPLEMENT_CLASS(dStopListener, "dStopListener", dCocoa::dObject)
[[maybe_unused]] const bool kStoppedRegistered
    = (dStopListener::staticClass()->_addMethod(
           "stopped", dCocoa::_dMethod(&dStopListener::stopped)),
        true);

class ViewAnimationTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // ticks is the clock each _ProcessAnimations pass follows, and every test starts it at 10
        // s.
        ticks = 10.0f;
        m_pView = NewView(0, 0, 20, 20);
        // The centre starts at the origin, so each frame's x is the distance moved.
        m_pView->_set_center({0, 0});
    }
    void TearDown() override
    {
        m_pView->release();
        // No test leaves a block behind.
        EXPECT_TRUE(MPP_UIView::_allAnimations.empty());
        // -1 means no block is open.
        EXPECT_EQ(MPP_UIView::_stackPointer, -1);
        ViewTest::TearDown();
    }

    // The view's centre x after each of `frames` frames.
    std::vector<float> Frames(int frames)
    {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            // 0.02 s per frame, 50 frames per second.
            ticks += 0.02f;
            MPP_UIView::_ProcessAnimations();
            xs.push_back(m_pView->_get_center().x);
        }
        return xs;
    }

    void MoveTo(float x, double duration)
    {
        MPP_UIView::beginAnimations(nullptr, nullptr);
        MPP_UIView::setAnimationDuration(duration);
        m_pView->_set_center({x, 0});
        MPP_UIView::commitAnimations();
    }

    MPP_UIView* m_pView = nullptr;
};

TEST_F(ViewAnimationTest, AOneSecondMoveStepsTwoPerFrameAndEndsExactly)
{
    MoveTo(100, 1.0);
    EXPECT_EQ(m_pView->_get_center().x, 100); // set at once, put back by the first step
    // 53 frames cover the two of step zero, the 50 of the one-second move and one more.
    const std::vector<float> xs = Frames(53);
    EXPECT_EQ(xs[0], 0); // step zero
    EXPECT_EQ(xs[1], 0); // the times are set; elapsed 0 repeats step zero
    // 100 points over 50 frames of 0.02 s is two points per frame.
    for (int i = 2; i < 40; ++i) {
        EXPECT_NEAR(xs[i] - xs[i - 1], 2.0f, 0.01f) << i;
    }
    EXPECT_LT(xs[50], 100);
    EXPECT_EQ(xs[52], 100); // exactly the target once ticks reaches the end time
    EXPECT_TRUE(MPP_UIView::_allAnimations.empty());
}

TEST_F(ViewAnimationTest, AShortMoveRunsTwiceAsFastAndHoldsAtTheTarget)
{
    // 0.3 s is 15 frames, so an even pace would be about 6.67 per frame. The test expects steps of
    // twice that, 13.33.
    MoveTo(100, 0.3);
    const std::vector<float> xs = Frames(18);
    EXPECT_NEAR(xs[2], 13.33f, 0.05f);
    // Seven steps reach 93.3. The eighth would pass 100, so the value holds at the target.
    EXPECT_LT(xs[8], 100);
    EXPECT_EQ(xs[9], 100); // eight steps after the two of step zero
    for (int i = 10; i < 18; ++i) {
        EXPECT_EQ(xs[i], 100) << i;
    }
    EXPECT_TRUE(MPP_UIView::_allAnimations.empty());
}

TEST_F(ViewAnimationTest, TheStopSelectorIsCalledOnceWithTheBlocksArguments)
{
    Owned<dStopListener> listener(dStopListener::_alloc_impl());
    MPP_UIView::beginAnimations(dCocoa::dString::stringWithUTF8String("fade"), nullptr);
    MPP_UIView::setAnimationDelegate(listener.get());
    MPP_UIView::setAnimationDidStopSelector("stopped");
    MPP_UIView::setAnimationDuration(0.1);
    m_pView->_set_alpha(0.0f);
    MPP_UIView::commitAnimations();
    // 0.1 s is five frames, and twenty frames leave ample room. The test expects exactly one call,
    // with the id "fade", finished true and three arguments.
    Frames(20);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->id, "fade");
    EXPECT_TRUE(listener->finished);
    EXPECT_EQ(listener->argumentCount, 3);
    // Alpha stays at the set target after the block ends.
    EXPECT_EQ(m_pView->_get_alpha(), 0.0f);

    // A block without changes stops on the next pass.
    MPP_UIView::beginAnimations(nullptr, nullptr);
    MPP_UIView::setAnimationDelegate(listener.get());
    MPP_UIView::setAnimationDidStopSelector("stopped");
    MPP_UIView::commitAnimations();
    Frames(1);
    EXPECT_EQ(listener->calls, 2);
}

TEST_F(ViewAnimationTest, NestedBlocksShareTheOuterDuration)
{
    MPP_UIView::beginAnimations(nullptr, nullptr);
    MPP_UIView::setAnimationDuration(0.7);
    MPP_UIView::beginAnimations(nullptr, nullptr);
    // The inner block takes the outer block's 0.7 duration, stored as a float. Its depth counts
    // nesting levels from 1.
    EXPECT_DOUBLE_EQ(MPP_UIView::_allAnimations[1].duration, 0.7f);
    EXPECT_EQ(MPP_UIView::_allAnimations[1].depth, 2);
    MPP_UIView::commitAnimations();
    // Closing the inner block leaves the outer one open at index 0.
    EXPECT_EQ(MPP_UIView::_stackPointer, 0);
    MPP_UIView::commitAnimations();
    MPP_UIView::commitAnimations(); // none open: ignored
    // One pass lets both change-free blocks stop, so TearDown finds none.
    Frames(1);
}

TEST_F(ViewAnimationTest, FramesMoveTheirCornerAndChangeSizeAtTheEnd)
{
    MPP_UIView::beginAnimations(nullptr, nullptr);
    MPP_UIView::setAnimationDuration(1.0);
    m_pView->_set_frame({{50, 0}, {40, 40}});
    m_pView->_set_alpha(0.5f);
    MPP_UIView::commitAnimations();
    // After 20 frames, 0.4 s of the 1 s block, the origin has moved and alpha is below 1, but the
    // size still shows the old 20.
    Frames(20);
    EXPECT_GT(m_pView->_get_frame().origin.x, 0);
    EXPECT_EQ(m_pView->_get_frame().size.width, 20);
    EXPECT_LT(m_pView->_get_alpha(), 1.0f);
    // 70 frames in total pass the end time, so size, origin and alpha all sit at their targets.
    Frames(50);
    EXPECT_EQ(m_pView->_get_frame().size.width, 40);
    EXPECT_EQ(m_pView->_get_frame().origin.x, 50);
    EXPECT_EQ(m_pView->_get_alpha(), 0.5f);
}

TEST_F(ViewAnimationTest, AnUnchangedValueStaysPut)
{
    m_pView->_set_alpha(0.5f);
    MPP_UIView::beginAnimations(nullptr, nullptr);
    // This sets the value the view already has, inside a block.
    m_pView->_set_alpha(0.5f);
    MPP_UIView::commitAnimations();
    // The x values from Frames are unused; only the per-frame alpha is checked.
    for (float x : Frames(15)) {
        (void)x;
        EXPECT_EQ(m_pView->_get_alpha(), 0.5f);
    }
}

TEST_F(ViewAnimationTest, AViewThatGoesTakesItsChangesAndBlocksAlong)
{
    MPP_UIView* doomed = NewView(0, 0, 1, 1);
    MPP_UIView::beginAnimations(nullptr, nullptr);
    // The doomed view is the first block's delegate and is removed from its superview when that
    // block stops.
    MPP_UIView::setAnimationDelegate(doomed);
    MPP_UIView::setAnimationDidStopSelector("removeFromSuperview");
    doomed->_set_alpha(0);
    MPP_UIView::commitAnimations();
    MPP_UIView::beginAnimations(nullptr, nullptr);
    doomed->_set_alpha(0.3f);
    m_pView->_set_alpha(0.3f);
    MPP_UIView::commitAnimations();
    // Releasing the view drops the first block, which touched only that view, and its slice of the
    // second block. That leaves one block holding m_pView's change.
    doomed->release();
    ASSERT_EQ(MPP_UIView::_allAnimations.size(), 1u);
    EXPECT_EQ(MPP_UIView::_allAnimations[0].slices.size(), 1u);
    Frames(30); // the sanitizer reports any use of the freed view
}

} // namespace
