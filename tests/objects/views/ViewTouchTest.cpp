/*
 * Checks touch dispatch over a fixed tree of `dRecordingView`s, each of which appends "began",
 * "moved" or "ended" plus its name to a shared log when offered a touch. A view accepts a touch
 * when its `takes` flag is set. The tests compare the order of offers in that log, and each
 * dispatch's return value, against what hit testing, stacking, hiding, disabling, popups and
 * tracking should give. The last test checks how `UITouch` converts points into view coordinates
 * and what `UIEvent` returns for its touches.
 */
#include "ViewFixture.h"

#include "objects/runtime/dSet.h"
#include "objects/views/UIEvent.h"
#include "objects/views/UITouch.h"

namespace {

using Log = std::vector<std::string>;

// Every view is a recording view, so a single log shows the whole path a touch took through the
// tree.
class ViewTouchTest : public ViewTest {
protected:
    // root (0,0 200x200) holding back (0,0 100x100) holding deep (10,10 20x20),
    // and front (50,50 100x100) over part of back.
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pRoot = NewRecordingView("root", 0, 0, 200, 200);
        m_pBack = NewRecordingView("back", 0, 0, 100, 100);
        m_pDeep = NewRecordingView("deep", 10, 10, 20, 20);
        m_pFront = NewRecordingView("front", 50, 50, 100, 100);
        m_pRoot->addSubviewNoRetain(m_pBack);
        m_pBack->addSubviewNoRetain(m_pDeep);
        m_pRoot->addSubviewNoRetain(m_pFront);
    }
    void TearDown() override
    {
        // The subviews were added without retaining, so only the root is released here.
        m_pRoot->release();
        ViewTest::TearDown();
    }

    dRecordingView* m_pRoot = nullptr;
    dRecordingView* m_pBack = nullptr;
    dRecordingView* m_pDeep = nullptr;
    dRecordingView* m_pFront = nullptr;
};

TEST_F(ViewTouchTest, ABeganTouchGoesToTheDeepestViewThatTakesIt)
{
    // Only `deep` accepts, so the touch must pass through root and back to reach it.
    m_pDeep->takes = true;
    // Screen rectangles are the frames until a render pass replaces them.
    m_pDeep->screenRect = {{10, 10}, {20, 20}};
    EXPECT_TRUE(m_pRoot->touchesBegan(TouchAt(15, 15), nullptr));
    EXPECT_EQ(dRecordingView::log(), (Log {"began root", "began back", "began deep"}));
}

// The point (60, 60) lies in both `front` (50..150) and `back` (0..100). `front` was added later,
// so it is offered first; it declines and `back` takes the touch.
TEST_F(ViewTouchTest, OverlappingViewsAreOfferedFrontMostFirst)
{
    m_pBack->takes = true;
    dCocoa::dSet* touches = TouchAt(60, 60);
    EXPECT_TRUE(m_pRoot->touchesBegan(touches, nullptr));
    EXPECT_EQ(dRecordingView::log(), (Log {"began root", "began front", "began back"}));
    // The set holds exactly one touch, and that touch records every view it was offered, including
    // the one that declined.
    dCocoa::CHashTable::Iterator it(touches);
    ASSERT_EQ(it.next(), 1);
    auto* touch = static_cast<UITouch*>(dCocoa::dSet::itemOf(it.object()));
    EXPECT_TRUE(touch->views->containsObject(m_pFront));
    EXPECT_TRUE(touch->views->containsObject(m_pBack));
}

// The root is still offered both touches, even the one at (300, 300) outside its frame; no subview
// is, and no subview accepts.
TEST_F(ViewTouchTest, HiddenDisabledAndMissedViewsAreSkipped)
{
    m_pFront->_set_hidden(1);
    m_pBack->touchEnabled = 0;
    EXPECT_FALSE(m_pRoot->touchesBegan(TouchAt(60, 60), nullptr));
    EXPECT_FALSE(m_pRoot->touchesBegan(TouchAt(300, 300), nullptr)); // outside the root
    EXPECT_EQ(dRecordingView::log(), (Log {"began root", "began root"}));
}

// The point (190, 10) misses every subview, yet a visible popup still makes the dispatch succeed;
// once the popup is hidden, the same touch is refused.
TEST_F(ViewTouchTest, AVisiblePopupTakesTouchesThatMissEverything)
{
    m_pRoot->setTag(1);
    m_pFront->_set_isPopup(1);
    EXPECT_TRUE(m_pRoot->touchesBegan(TouchAt(190, 10), nullptr));
    m_pFront->_set_hidden(1);
    EXPECT_FALSE(m_pRoot->touchesBegan(TouchAt(190, 10), nullptr));
}

// Moves are offered to every view, whatever the point: front first, then back and its child
// `deep`. No view accepts, so the call returns false.
TEST_F(ViewTouchTest, MovesReachEveryViewUntilATrackingOneIsLeft)
{
    EXPECT_FALSE(m_pRoot->touchesMoved(TouchAt(190, 190), nullptr));
    EXPECT_EQ(
        dRecordingView::log(), (Log {"moved root", "moved front", "moved back", "moved deep"}));
    dRecordingView::log().clear();
    // While `front` is tracking, an end at (5, 5) outside it stops after `front`, and `back` and
    // `deep` are not offered.
    m_pFront->tracking = true;
    EXPECT_FALSE(m_pRoot->touchesEnded(TouchAt(5, 5), nullptr)); // outside the tracking view
    EXPECT_EQ(dRecordingView::log(), (Log {"ended root", "ended front"}));
}

// Root at (100, 50) with the child at (10, 20): the point (150, 90) becomes 150 - 100 - 10 = 40
// and 90 - 50 - 20 = 20 in the child. A null view gives screen coordinates, and the previous x of
// 111 becomes 11 in the root.
TEST_F(ViewTest, TouchLocationsAndEvents)
{
    Owned<MPP_UIView> root(NewView(100, 50, 200, 100));
    Owned<MPP_UIView> child(NewView(10, 20, 30, 40));
    root->addSubview(child.get());
    Owned<UITouch> touch(UITouch::_alloc_impl());
    touch->x = 150;
    touch->y = 90;
    touch->previousX = 111;
    EXPECT_EQ(touch->locationInView(child.get()).x, 40);
    EXPECT_EQ(touch->locationInView(child.get()).y, 20);
    EXPECT_EQ(touch->locationInView(nullptr).x, 150);
    EXPECT_EQ(touch->previousLocationInView(root.get()).x, 11);

    Owned<UIEvent> event(UIEvent::_alloc_impl());
    // An event built without touches still hands back a set, empty here, rather than null.
    dCocoa::dSet* made = event->allTouches();
    EXPECT_EQ(made->count(), 0);
    dCocoa::dSet* set = dCocoa::dSet::_alloc_impl()->autorelease();
    event->initWithTouches(set);
    EXPECT_EQ(event->allTouches(), set);
    // The set given to `initWithTouches` comes back both as all touches and as the touches for a
    // view.
    EXPECT_EQ(event->touchesForView(child.get()), set);
}

} // namespace
