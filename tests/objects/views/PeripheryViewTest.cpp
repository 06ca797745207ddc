/*
 * Drives the smaller view classes through their public calls and checks the numbers they produce:
 * image-sequence and rotation animation of an image view, dragging, flinging and paging of a
 * scroll view, segment widths and hit testing of a segmented control, the value a slider derives
 * from a drag, and the placeholder classes the runtime registers by name. Each test runs inside
 * the ViewTest fixture's pool, so autoreleased images and touch sets live until TearDown. The
 * scroll view tests share a 400 by 400 view over 1000 by 1000 content, built in
 * ScrollViewTest::SetUp.
 */
#include "ViewFixture.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dAssembly.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"
#include "objects/views/UIActivityIndicatorView.h"
#include "objects/views/UIImage.h"
#include "objects/views/UIImageView.h"
#include "objects/views/UIScrollView.h"
#include "objects/views/UISegmentedControl.h"
#include "objects/views/UISlider.h"
#include "objects/views/UITouch.h"

#include <cmath>

namespace {

// An image of the size, without a texture (no renderer in these tests).
UIImage* SizedImage(unsigned width, unsigned height)
{
    // Four bytes per pixel and every byte 255, so a 2 by 2 image takes 16 bytes.
    std::vector<unsigned char> pixels(width * height * 4, 255);
    // Autoreleased into the current pool, so callers neither release it nor keep it past the test.
    return UIImage::_alloc_impl()->initWithData(pixels.data(), width, height, 4)->autorelease();
}

TEST_F(ViewTest, AOneShotSequenceShowsEachImageOnceThenHides)
{
    Owned<UIImageView> view(UIImageView::_alloc_impl()->initWithImage(nullptr));
    UIImage* frames[3] = {SizedImage(1, 1), SizedImage(2, 2), SizedImage(3, 3)};
    view->_set_animationImages(NSArray::_alloc_impl()
                                   ->initWithObjects(frames[0], frames[1], frames[2], nullptr)
                                   ->autorelease());
    // The view starts hidden so the test can see startAnimating show it and the finished sequence
    // hide it again.
    view->_set_hidden(1);
    view->startAnimating();
    EXPECT_EQ(view->_get_hidden(), 0);
    EXPECT_EQ(view->isAnimating(), 1);
    // Each render at 1.0 advances exactly one frame. After the third frame the one-shot sequence
    // stops instead of wrapping back to the first image.
    for (UIImage* expected : frames) {
        view->_Render(1.0f);
        EXPECT_EQ(view->_get_image(), expected);
    }
    EXPECT_EQ(view->isAnimating(), 0);
    EXPECT_EQ(view->_get_hidden(), 1);
}

TEST_F(ViewTest, ASpinningImageViewTurnsAFixedStepPerRender)
{
    // Initialising with an image sizes the frame to the image, 4 by 4 here.
    Owned<UIImageView> view(UIImageView::_alloc_impl()->initWithImage(SizedImage(4, 4)));
    EXPECT_EQ(view->_get_frame().size.width, 4);
    view->startRotatingCW();
    for (int i = 0; i < 10; ++i) {
        view->_Render(1.0f);
    }
    // For a pure rotation b is the sine of the angle, so asin gives the angle in radians. Ten
    // renders yield nine steps of 0.005.
    EXPECT_NEAR(std::asin(view->_get_transform().b), 9 * 0.005f, 1e-5f);
    // After the switch, two renders leave the angle at -0.005, one step below zero, rather than
    // continuing from 0.045.
    view->startRotatingCCW();
    view->_Render(1.0f);
    view->_Render(1.0f);
    EXPECT_NEAR(std::asin(view->_get_transform().b), -0.005f, 1e-5f);
}

class ScrollViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pScroll = UIScrollView::_alloc_impl();
        m_pScroll->initWithFrame({{0, 0}, {400, 400}});
        m_pScroll->_set_contentSize({1000, 1000});
    }
    void TearDown() override
    {
        // Released before ViewTest::TearDown releases the pool that holds the touch sets.
        m_pScroll->release();
        ViewTest::TearDown();
    }

    // A drag from one point to another inside the view, from t0 to t1.
    void Drag(int x0, int y0, int x1, int y1, double t0, double t1)
    {
        // Each call gets a fresh autoreleased single touch. Began and ended take the times t0 and
        // t1, and the move in between takes none.
        m_pScroll->_touchesBeganAt(TouchAt(x0, y0), nullptr, t0);
        m_pScroll->touchesMoved(TouchAt(x1, y1), nullptr);
        m_pScroll->_touchesEndedAt(TouchAt(x1, y1), nullptr, t1);
    }

    UIScrollView* m_pScroll = nullptr;
};

TEST_F(ScrollViewTest, DraggingStopsAtTheEndOfTheContent)
{
    // Moving the finger up 350 points scrolls the content by the same 350.
    Drag(200, 390, 200, 40, 1.0, 1.0);
    EXPECT_EQ(m_pScroll->contentOffset.y, 350);
    Drag(200, 390, 200, 40, 2.0, 2.0);
    EXPECT_EQ(m_pScroll->contentOffset.y, 600); // 700 asked, content 1000 - view 400
    // Two downward drags of 380 each: 600 - 380 = 220, then 220 - 380 would be -160, which is held
    // at 0.
    Drag(200, 10, 200, 390, 3.0, 3.0);
    Drag(200, 10, 200, 390, 4.0, 4.0);
    EXPECT_EQ(m_pScroll->contentOffset.y, 0);
}

TEST_F(ScrollViewTest, AReleaseFlingsAndSlowsToAStop)
{
    Drag(200, 200, 100, 100, 10.0, 10.5);
    // The drag moved 100 points on each axis in 0.5 s. The test expects a release speed of 60 on
    // both axes and the fling flag set.
    EXPECT_DOUBLE_EQ(m_pScroll->vx, 60);
    EXPECT_DOUBLE_EQ(m_pScroll->vy, 60);
    EXPECT_TRUE(m_pScroll->moving);
    std::vector<double> speeds;
    // Renders are 0.1 s apart from t = 20. The first render only records the time. Each later one
    // moves by speed times 0.1 and then lowers the speed by 9.
    for (int frame = 0; frame <= 7; ++frame) {
        m_pScroll->_RenderAt(1.0f, 20.0 + frame * 0.1);
        speeds.push_back(m_pScroll->vx);
    }
    EXPECT_DOUBLE_EQ(speeds[0], 60); // the first render only takes the time
    EXPECT_NEAR(speeds[1], 51, 1e-9);
    EXPECT_NEAR(speeds[5], 15, 1e-9);
    EXPECT_EQ(speeds[6], 0); // below 15: stopped
    EXPECT_FALSE(m_pScroll->moving);
    // 0.1 s steps at 60, 51, 42, 33, 24 and 15 points per second.
    EXPECT_NEAR(m_pScroll->contentOffset.x, 100 + 6 + 5.1 + 4.2 + 3.3 + 2.4 + 1.5, 1e-3);
}

TEST_F(ScrollViewTest, APageGlidesToTheNearestEdgeAndSnaps)
{
    // A 320-wide page over 1280 of content gives four pages, at 0, 320, 640 and 960.
    m_pScroll->_set_frame({{0, 0}, {320, 400}});
    m_pScroll->_set_contentSize({1280, 400});
    m_pScroll->pagingMode = 1;
    // 170 is 150 from the page edge at 320 and 170 from the edge at 0, and the speed below points
    // toward 320.
    m_pScroll->setContentOffset({170, 0}, 0);
    // The fling state is set by hand, so the render pass glides as if a drag had just ended.
    m_pScroll->moving = true;
    m_pScroll->vx = 60;
    double now = 5.0;
    // The loop is capped at 120 frames at 30 per second, four seconds, so a glide that never
    // settles fails instead of looping forever. Every frame checks that the offset never passes
    // 320.
    for (int frame = 0; frame < 120 && m_pScroll->moving; ++frame) {
        m_pScroll->_RenderAt(1.0f, now);
        now += 1.0 / 30;
        EXPECT_LE(m_pScroll->contentOffset.x, 320);
    }
    EXPECT_EQ(m_pScroll->contentOffset.x, 320);
    EXPECT_FALSE(m_pScroll->moving);
}

TEST_F(ViewTest, SegmentsShareTheFreeWidth)
{
    Owned<UISegmentedControl> control(UISegmentedControl::_alloc_impl());
    control->initWithFrame({{0, 0}, {300, 30}});
    for (const char* title : {"a", "b", "c"}) {
        control->insertSegmentWithTitle(
            dCocoa::dString::stringWithUTF8String(title), control->numberOfSegments(), 0);
    }
    // Segment 1 is fixed at 100 of the 300. The other two share the free 200, 100 each, so their
    // origins fall at 0, 100 and 200.
    control->setWidth(100, 1);
    for (unsigned long i = 0; i < 3; ++i) {
        auto* segment = static_cast<MPP_UIView*>(control->segments->objectAt(static_cast<long>(i)));
        EXPECT_EQ(segment->_get_frame().origin.x, 100.0f * i) << i;
        EXPECT_EQ(segment->_get_frame().size.width, 100) << i;
    }
    EXPECT_EQ(dCocoa::_TOSTL(control->titleForSegmentAtIndex(2)), "c");
    // x = 150 lies inside the middle segment's span, 100 to 200.
    control->touchesBegan(TouchAt(150, 10), nullptr);
    EXPECT_EQ(control->_get_selectedSegmentIndex(), 1);
    // Removing an earlier segment does not shift the selection to index 0. The test expects it
    // cleared to -1.
    control->removeSegmentAtIndex(0, 0);
    EXPECT_EQ(control->numberOfSegments(), 2u);
    EXPECT_EQ(control->_get_selectedSegmentIndex(), -1);
}

TEST_F(ViewTest, ASliderMapsTheDragToItsValue)
{
    Owned<UISlider> slider(UISlider::_alloc_impl());
    slider->initWithFrame({{0, 0}, {200, 30}});
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->thumb->_set_image(SizedImage(20, 20));
    slider->backgroundTrack->_set_image(SizedImage(8, 6));
    slider->filledTrack->_set_image(SizedImage(8, 6));
    slider->layoutIfNeeded();
    // Layout sizes the thumb from its 20 by 20 image.
    EXPECT_EQ(slider->thumb->_get_frame().size.width, 20);
    slider->touchesBegan(TouchAt(0, 10), nullptr);
    slider->touchesMoved(TouchAt(100, 10), nullptr);
    // The finger ends at x = 100 and the thumb's left edge at 90, half the thumb's width to the
    // left. The value lands at 90/190 of the 0 to 10 range.
    EXPECT_FLOAT_EQ(slider->value, 10.0f * 90 / 190);
    EXPECT_EQ(slider->thumb->_get_frame().origin.x, 90);

    Owned<UISlider> empty(UISlider::_alloc_impl());
    empty->initWithFrame({{0, 0}, {200, 30}});
    // With equal minimum and maximum there is no range to map, and layout leaves the thumb at
    // width 0.
    empty->minValue = 5;
    empty->maxValue = 5;
    empty->thumb->_set_image(SizedImage(20, 20));
    empty->backgroundTrack->_set_image(SizedImage(8, 6));
    empty->filledTrack->_set_image(SizedImage(8, 6));
    empty->layoutIfNeeded();
    EXPECT_EQ(empty->thumb->_get_frame().size.width, 0); // not laid out
}

TEST_F(ViewTest, PlaceholderClassesAnswerAsDeclared)
{
    Owned<UIActivityIndicatorView> spinner(UIActivityIndicatorView::_alloc_impl());
    spinner->initWithActivityIndicatorStyle(UIActivityIndicatorViewStyleGray);
    // The spinner only tracks a flag here: start and stop flip isAnimating.
    spinner->startAnimating();
    EXPECT_EQ(spinner->isAnimating(), 1);
    spinner->stopAnimating();
    EXPECT_EQ(spinner->isAnimating(), 0);
    for (const char* name :
        {"UIAlertView", "UIActivityIndicatorView", "GKPeerPickerController", "CPoster"}) {
        // Each name must resolve through the runtime's class lookup, so code that creates these
        // classes by name can find them.
        EXPECT_NE(dCocoa::__assemblydCocoa()->classByName(name), nullptr) << name;
    }
}

} // namespace
