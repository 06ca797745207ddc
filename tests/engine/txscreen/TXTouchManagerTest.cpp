/*
 * Drives the static touch manager with fake platform touches, then drains the queued TXTouchInfo
 * records to check gesture classification, id numbering, cancellation, and the obscured and
 * scaling modes. The fixture installs a reader that reinterprets each UITouch pointer as the
 * TXPlatformTouch that send built on its own stack frame. SetUp calls init twice, so a repeated
 * init must not break the manager. Records are drained before each test so only that test's
 * records are counted. popTouchInfo hands each record to the caller, which deletes it.
 */
#include "engine/txscreen/TXTouchManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace tarnex;

// Tests hand the manager a TXPlatformTouch in place of the object layer's
// touch; this reader gives it back.
bool readTestTouch(const MPP_UIView*, const UITouch* touch, TXPlatformTouch& out)
{
    // Copies the whole struct so the manager sees exactly the fields send filled in; the view
    // argument is ignored.
    out = *reinterpret_cast<const TXPlatformTouch*>(touch);
    return true;
}

int g_viewStandIn = 0;
const MPP_UIView* view()
{
    // The address of a global gives every call the same non-null view pointer.
    return reinterpret_cast<const MPP_UIView*>(&g_viewStandIn);
}

class TXTouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TXTouchManager::s_pfnReadTouch = &readTestTouch;
        TXTouchManager::init();
        TXTouchManager::init();
        drain();
    }
    void TearDown() override
    {
        TXTouchManager::shutdown();
        TXTouchManager::s_pfnReadTouch = nullptr;
    }

    enum Kind { kBegan, kMoved, kEnded };
    // A platform touch at (x, y) coming from (px, py).
    void send(Kind kind, float px, float py, float x, float y, double t, int taps = 1)
    {
        // Aggregate order is current x, y, then previous x, y, timestamp and tap count, the
        // reverse of send's own parameter order for the two positions.
        TXPlatformTouch touch {x, y, px, py, t, taps};
        // The pointer is valid only during this call, because touch lives on this frame.
        const auto* p = reinterpret_cast<const UITouch*>(&touch);
        if (kind == kBegan)
            TXTouchManager::processTouchBegan(view(), p);
        else if (kind == kMoved)
            TXTouchManager::processTouchMoved(view(), p);
        else
            TXTouchManager::processTouchEnded(view(), p);
    }

    std::vector<TXTouchInfo> drain()
    {
        std::vector<TXTouchInfo> out;
        // popTouchInfo returns null once the queue is empty; each record is copied out before it
        // is deleted.
        while (TXTouchInfo* info = TXTouchManager::popTouchInfo()) {
            out.push_back(*info);
            delete info;
        }
        return out;
    }
};

TEST_F(TXTouchManagerTest, FlickToTheRightBecomesASwipeOnceFarEnough)
{
    // The finger moves 20 pixels to the right every 0.05 s and then lifts where it stopped.
    send(kBegan, 100, 100, 100, 100, 10.0);
    send(kMoved, 100, 100, 120, 100, 10.05);
    send(kMoved, 120, 100, 140, 100, 10.1);
    send(kMoved, 140, 100, 160, 100, 10.15);
    send(kEnded, 160, 100, 160, 100, 10.2);
    const auto records = drain();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].kind, kTouchBegan);
    EXPECT_EQ(records[0].gesture, kGestureNone);
    EXPECT_EQ(records[1].gesture, kGestureMove);
    EXPECT_EQ(records[2].gesture, kGestureMove); // 40 pixels: not yet
    EXPECT_EQ(records[3].gesture, kGestureSwipeRight); // 60 pixels in 0.15 s
    EXPECT_EQ(records[4].kind, kTouchEnded);
    EXPECT_EQ(records[4].gesture, kGestureSwipeRight);
    for (const auto& r : records)
        EXPECT_EQ(r.id, records[0].id);
    // The swipe record carries the previous position from the platform touch, here x = 140.
    EXPECT_EQ(records[3].prevX, 140);
}

TEST_F(TXTouchManagerTest, SwipeDirections)
{
    struct Case {
        float dx;
        float dy;
        int gesture;
    };
    const Case cases[] = {
        {0, -60, kGestureSwipeUp}, {0, 60, kGestureSwipeDown}, {-60, 10, kGestureSwipeLeft},
        {60, -59, kGestureSwipeRight}, {30, -30, kGestureMove}, // 42 pixels: too short
    };
    // Every case starts at (200, 200), moves once after 0.1 s and ends 0.4 s later in the same
    // spot. The case (60, -59) shows that the larger axis picks the direction even when it leads
    // by one pixel.
    for (const Case& c : cases) {
        send(kBegan, 200, 200, 200, 200, 1.0);
        send(kMoved, 200, 200, 200 + c.dx, 200 + c.dy, 1.1);
        send(kEnded, 200 + c.dx, 200 + c.dy, 200 + c.dx, 200 + c.dy, 1.5); // too late to swipe
        const auto records = drain();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1].gesture, c.gesture) << c.dx << "," << c.dy;
        EXPECT_EQ(records[2].gesture, kGestureMove);
    }
}

TEST_F(TXTouchManagerTest, DoubleTapUnlessItSwiped)
{
    // Tap count 2 with a 2-pixel drift is reported as a double tap on both the move and the end.
    send(kBegan, 50, 50, 50, 50, 2.0, 2);
    send(kMoved, 50, 50, 52, 50, 2.05, 2);
    send(kEnded, 52, 50, 52, 50, 2.1, 2);
    auto records = drain();
    EXPECT_EQ(records[1].gesture, kGestureDoubleTap);
    EXPECT_EQ(records[2].gesture, kGestureDoubleTap);

    // The same double tap moved 100 pixels in 0.05 s becomes a swipe instead.
    send(kBegan, 50, 50, 50, 50, 3.0, 2);
    send(kMoved, 50, 50, 150, 50, 3.05, 2);
    records = drain();
    EXPECT_EQ(records[1].gesture, kGestureSwipeRight);
}

TEST_F(TXTouchManagerTest, LiftingOneFingerForgetsTheOther)
{
    // Two fingers begin together and get consecutive ids; lifting the first drops the second as
    // well, so its later move queues nothing.
    send(kBegan, 10, 10, 10, 10, 1.0);
    send(kBegan, 300, 300, 300, 300, 1.0);
    send(kEnded, 10, 10, 10, 10, 1.2);
    send(kMoved, 300, 300, 310, 300, 1.3);
    const auto records = drain();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].id + 1, records[1].id);
    EXPECT_EQ(records[2].kind, kTouchEnded);
    EXPECT_EQ(records[2].id, records[0].id);
}

TEST_F(TXTouchManagerTest, UnmatchedEndFallsBackToTheFirstRecord)
{
    // An end with no matching begin still queues one record, and that record carries id -1.
    send(kEnded, 5, 5, 5, 5, 1.0);
    const auto records = drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kTouchEnded);
    EXPECT_EQ(records[0].id, -1);
}

TEST_F(TXTouchManagerTest, CancelLeavesOneRecordAndIdsKeepCounting)
{
    // Ids keep counting across a cancel: first, then first + 1 (cancelled), then first + 2. The
    // cancel itself is one record with id 0, and a later move of the cancelled touch is dropped.
    send(kBegan, 1, 1, 1, 1, 1.0);
    const int first = drain()[0].id;
    send(kBegan, 2, 2, 2, 2, 1.0);
    TXTouchManager::cancelAllTouches();
    auto records = drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kTouchCancelled);
    EXPECT_EQ(records[0].id, 0);
    send(kMoved, 2, 2, 3, 3, 1.1); // forgotten
    send(kBegan, 4, 4, 4, 4, 1.2);
    records = drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, first + 2);
}

TEST_F(TXTouchManagerTest, NothingIsQueuedWithoutRecordsOrWhileObscured)
{
    // Null view and touch queue nothing, and neither does a begin while the obscuring count is
    // nonzero.
    TXTouchManager::processTouchBegan(nullptr, nullptr);
    TXTouchManager::m_obscuringLayerCount = 1;
    send(kBegan, 1, 1, 1, 1, 1.0);
    TXTouchManager::m_obscuringLayerCount = 0;
    EXPECT_TRUE(drain().empty());
    // After shutdown, neither a begin nor a cancel queues anything; TearDown then calls shutdown a
    // second time.
    TXTouchManager::shutdown();
    send(kBegan, 1, 1, 1, 1, 1.0);
    TXTouchManager::cancelAllTouches();
    EXPECT_TRUE(drain().empty());
}

TEST_F(TXTouchManagerTest, ScaleAndOffsetBehaviours)
{
    TXTouchManager::m_touchManagerBehaviors = TXTouchManager::kBehaviorScaleByDisplay;
    send(kBegan, 10.6f, 20.6f, 10.6f, 20.6f, 1.0);
    const auto records = drain();
    // Behaviours are reset before the asserts, so a failing ASSERT cannot leave scaling on for
    // later tests.
    TXTouchManager::m_touchManagerBehaviors = 0;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].x, 10); // scale 1, truncated
    EXPECT_EQ(records[0].y, 20);
}

} // namespace
