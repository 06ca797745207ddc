/*
 * Tests of the frame pump and touch input on a GL view. A run loop drives the view on a virtual
 * clock that the test advances, and the view posts messages into a started system's dispatcher.
 * The fixture connects the view to that system, and an UpdateCounter counts kRawUpdate messages.
 * Each Ticks step is one RunOnce pass. The tests check update counts, clock time, fired and missed
 * ticks, the frame-rate limit, and the raw pointer messages produced from touches.
 */
#include "FrameworkFixture.h"
#include "platform/os/RunLoop.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Platform::Os::RunLoop;
using Platform::Os::VirtualFrameClock;

// Counts raw updates and runs an optional action inside each.
class UpdateCounter : public Qorv::Messaging::IHandler {
public:
    // It always returns true. mAction runs after the count is incremented, so a test can re-enter
    // the loop from inside a frame.
    bool HandleMessage(unsigned, void*) override
    {
        ++mCount;
        if (mAction)
            mAction();
        return true;
    }
    int mCount = 0;
    std::function<void()> mAction;
};

// Members are built in declaration order: mLoop needs mClock, and mView needs mScreen and mLoop.
// The constructor body runs after they exist and wires the view to the system's dispatcher and
// allocator.
class FramePump : public ::testing::Test {
protected:
    FramePump()
    {
        mView.setSystem(&*mSystem);
        mView.setDispatcher(mSystem->GetMessageDispatcher());
        mView.setAllocator(mSystem->GetMemoryAllocator());
        mSystem.Dispatcher().AddHandler(&mUpdates, MessageId::kRawUpdate, false, 0);
    }
    ~FramePump() override
    {
        // The handler is removed in the destructor body, before mUpdates is destroyed. This
        // prevents the dispatcher from keeping a pointer to a dead handler.
        mSystem.Dispatcher().RemoveHandler(&mUpdates, MessageId::kRawUpdate, 0);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            mLoop.RunOnce();
    }

    StartedSystem mSystem;
    VirtualFrameClock mClock;
    RunLoop mLoop {mClock};
    PlatformScreen mScreen {480.0f, 320.0f, 2.0f};
    EAGLView mView {{0, 0, 480, 320}, true, &mScreen, 0, nullptr, &mLoop};
    UpdateCounter mUpdates;
};

TEST_F(FramePump, EachTickIsOneUpdateOnTheVirtualClock)
{
    mView.startAnimation();
    mView.startAnimation(); // already animating: one timer
    Ticks(30);
    EXPECT_EQ(mUpdates.mCount, 30);
    // At the default 30 fps, each tick advances the clock by 1000000000/30 = 33333333 ns. Thirty
    // ticks therefore total 999999990 ns, not a full second, because of the integer division.
    EXPECT_EQ(mClock.NowNanoseconds(), 30 * (1000000000ull / 30));
    EXPECT_EQ(mLoop.MissedTicks(), 0u);

    mView.stopAnimation();
    Ticks(3);
    EXPECT_EQ(mUpdates.mCount, 30);
}

TEST_F(FramePump, FrameRateLimitChangesThePeriodOfARunningTimer)
{
    mView.startAnimation();
    Ticks(1);
    const uint64_t start = mClock.NowNanoseconds();
    mView.setFpsLimit(20);
    EXPECT_EQ(mView.getFpsLimit(), 20u);
    Ticks(4);
    // At 20 fps the period is 50000000 ns, so four ticks take 200000000 ns. The count is 5: one
    // update before the change plus four after it.
    EXPECT_EQ(mClock.NowNanoseconds() - start, 4 * 50000000ull);
    EXPECT_EQ(mUpdates.mCount, 5);
    mView.setFpsLimit(0); // refused
    EXPECT_EQ(mView.getFpsLimit(), 20u);
}

TEST_F(FramePump, ATickDuringAFrameIsDropped)
{
    mView.startAnimation();
    // A handler that runs the loop again inside the frame, as a nested
    // modal loop would: that pass's tick finds a frame running.
    mUpdates.mAction = [&] {
        // The action is cleared before the nested pass, so even a frame that did run would not
        // recurse again.
        mUpdates.mAction = nullptr;
        EXPECT_TRUE(mView.drawingView());
        mLoop.RunOnce();
    };
    Ticks(2);
    // There are two outer ticks plus one nested tick, so three fired. The nested one found
    // drawingView() true and produced no update.
    EXPECT_EQ(mLoop.FiredTicks(), 3u);
    EXPECT_EQ(mUpdates.mCount, 2);
}

TEST_F(FramePump, LateTicksAreSkippedAndCounted)
{
    mView.startAnimation();
    Ticks(1);
    mClock.Advance(100000000); // the next frame comes 100 ms late
    Ticks(1);
    // The late tick still delivers one update. The due times it overran are counted as missed
    // instead of each firing.
    EXPECT_EQ(mUpdates.mCount, 2);
    EXPECT_EQ(mLoop.MissedTicks(), 2u); // those due at 100 ms and 133 ms
    // The phase is kept: the next tick lands on the 1/30 s grid.
    Ticks(1);
    // A remainder of zero against the 33333333 ns period shows that the clock stays on the
    // original grid after the skip.
    EXPECT_EQ(mClock.NowNanoseconds() % (1000000000ull / 30), 0u);
}

// Records raw pointer messages as "down 7 (x,y)".
class PointerRaw : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned id, void* payload) override
    {
        // Any id that is not down, move or up is logged as cancel all. The handler is registered
        // only for those four ids.
        const char* kind = id == MessageId::kRawPointerDown ? "down"
            : id == MessageId::kRawPointerMove              ? "move"
            : id == MessageId::kRawPointerUp                ? "up"
                                                            : "cancel all";
        std::string entry = kind;
        const auto* message = static_cast<Message*>(payload);
        EXPECT_EQ(message->mTargetTypeId, kTargetTouchScreen);
        // For cancel all, only the base Message fields are read; the pointer fields are not
        // accessed.
        if (id != MessageId::kRawPointerCancelAll) {
            const auto* pointer = static_cast<MessagePointer*>(payload);
            entry += " " + std::to_string(pointer->mPointerId) + " ("
                + std::to_string(int(pointer->mX)) + "," + std::to_string(int(pointer->mY)) + ")";
        }
        mLog.push_back(entry);
        return true;
    }
    std::vector<std::string> mLog;
};

// Five touches are followed. A sixth touch cancels all of them and the followed count drops to 0.
// Moves and ends of the cancelled touches then post nothing. A later touch 7 is followed again.
// Coordinates come out doubled by the screen's 2.0 scale: touch i at (10*i, 5) becomes (20*i, 10),
// and (3, 4) becomes (6, 8).
TEST_F(FramePump, TouchesBecomeRawPointersAndASixthCancelsAll)
{
    PointerRaw raw;
    for (unsigned id : {MessageId::kRawPointerDown, MessageId::kRawPointerMove,
             MessageId::kRawPointerUp, MessageId::kRawPointerCancelAll})
        mSystem.Dispatcher().AddHandler(&raw, id, false, 0);
    PlatformTouch five[5];
    for (uint32_t i = 0; i < 5; ++i)
        five[i] = PlatformTouch {i + 1, float(10 * i), 5.0f};
    mView.touchesBegan(five, 5);
    EXPECT_EQ(mView.followedTouchCount(), 5u);
    const PlatformTouch sixth {6, 1.0f, 1.0f};
    mView.touchesBegan(&sixth, 1);
    EXPECT_EQ(mView.followedTouchCount(), 0u);
    mView.touchesMoved(five, 5); // no longer followed
    mView.touchesEnded(five, 2);
    const PlatformTouch later {7, 3.0f, 4.0f};
    mView.touchesBegan(&later, 1);
    mView.touchesEnded(&later, 1);
    // The view only queues its messages; nothing reaches raw until this call.
    mSystem.Dispatcher().ProcessQueue();
    const std::vector<std::string> expected {"down 1 (0,10)", "down 2 (20,10)", "down 3 (40,10)",
        "down 4 (60,10)", "down 5 (80,10)", "cancel all", "down 7 (6,8)", "up 7 (6,8)"};
    EXPECT_EQ(raw.mLog, expected);
    for (unsigned id : {MessageId::kRawPointerDown, MessageId::kRawPointerMove,
             MessageId::kRawPointerUp, MessageId::kRawPointerCancelAll})
        mSystem.Dispatcher().RemoveHandler(&raw, id, 0);
}

} // namespace
