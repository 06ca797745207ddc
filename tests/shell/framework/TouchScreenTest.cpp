/*
 * Drives the touch screen module inside a started system: each test posts raw pointer messages and
 * drains the queue one message at a time, and a logging listener records the pointer events the
 * module emits so they can be compared with an expected sequence. The fixture fetches module 1000,
 * attaches the log and sends a 1024 x 768 display size before any test body runs, and it detaches
 * the log before releasing the module. The tests cover pointer id assignment, orientation
 * remapping, drag splitting, cancellation on size, orientation and focus changes, and the size
 * reported before any display message.
 */
#include "shell/framework/touch/TouchScreen.h"
#include "FrameworkFixture.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

// Records each callback as "kind id (x,y)" with the coordinates truncated to int, so an expected
// sequence compares as plain strings; the first argument is ignored.
class PointerLog : public IPointerListener {
public:
    void OnPointerDown(void*, unsigned id, float x, float y) override { Note("down", id, x, y); }
    void OnPointerMove(void*, unsigned id, float x, float y) override { Note("move", id, x, y); }
    void OnPointerUp(void*, unsigned id, float x, float y) override { Note("up", id, x, y); }
    void OnPointerCancel(void*, unsigned id, float x, float y) override
    {
        Note("cancel", id, x, y);
    }
    std::vector<std::string> mLog;

private:
    void Note(const char* kind, unsigned id, float x, float y)
    {
        mLog.push_back(std::string(kind) + " " + std::to_string(id) + " (" + std::to_string(int(x))
            + "," + std::to_string(int(y)) + ")");
    }
};

class TouchFixture : public ::testing::Test {
protected:
    TouchFixture()
        : mSystem(RegisterTouchscreenModule)
    {
        // The module pointer is cast through ITouchscreen to the concrete TouchScreen so the tests
        // can reach members beyond the interface.
        mTouch = static_cast<TouchScreen*>(
            static_cast<ITouchscreen*>(mSystem->GetModuleManager()->GetModule(1000, 0)));
        mTouch->AddPointerListener(&mLog);
        // Every test starts on a known 1024 x 768 surface; the mirrored positions in the
        // orientation test, such as 1013 = 1024 - 1 - 10, depend on it.
        SendSize(1024, 768);
    }
    ~TouchFixture() override
    {
        mTouch->RemovePointerListener(&mLog);
        mSystem->GetModuleManager()->ReleaseModule(mTouch);
    }
    // Posts one raw pointer message carrying the platform's touch number and drains the queue at
    // once, so the listener events from one call are logged before the next call; target lets a
    // test address the message somewhere else.
    void Raw(unsigned id, uint32_t touch, float x, float y, int target = kTargetTouchScreen)
    {
        auto* message = NewMessage<MessagePointer>(mSystem->GetMemoryAllocator(), target);
        message->mPointerId = touch;
        message->mX = x;
        message->mY = y;
        mSystem.Dispatcher().MessagePost(id, message, 0);
        mSystem.Dispatcher().ProcessQueue();
    }
    void SendSize(int width, int height)
    {
        MessageCoord2i size(nullptr, kTargetDisplay);
        size.mX = width;
        size.mY = height;
        // Sent synchronously rather than posted, so the module already holds the new size when
        // this returns.
        mSystem.Dispatcher().MessageSend(MessageId::kStdDisplaySize, &size);
    }
    void Post(unsigned id)
    {
        mSystem.Dispatcher().MessagePost(id, nullptr, 0);
        mSystem.Dispatcher().ProcessQueue();
    }

    StartedSystem mSystem;
    TouchScreen* mTouch = nullptr;
    PointerLog mLog;
};

TEST_F(TouchFixture, DownMoveUpWithOwnIds)
{
    ASSERT_NE(mTouch, nullptr);
    EXPECT_EQ(mTouch->GetPointerCountMax(), 5u);
    // Touch 900 is the first touch seen, so the module gives it pointer id 1; the ids are the
    // module's own, not the raw numbers.
    Raw(MessageId::kRawPointerDown, 900, 10, 20);
    Raw(MessageId::kRawPointerMove, 900, 10, 20); // same place: nothing
    Raw(MessageId::kRawPointerMove, 900, 15, 25);
    Raw(MessageId::kRawPointerMove, 901, 1, 2); // unseen touch: a new pointer
    EXPECT_TRUE(mTouch->IsPointerActive(1));
    // After the move, pointer 1 is at (15,25), inside this zone; pointer 2 at (1,2) lies inside
    // (0,0,5,5) but not inside (10,10,20,20).
    EXPECT_TRUE(mTouch->IsPointerInZone(10, 20, 20, 30));
    EXPECT_TRUE(mTouch->IsPointerInZone(2, 0, 0, 5, 5));
    EXPECT_FALSE(mTouch->IsPointerInZone(2, 10, 10, 20, 20));
    Raw(MessageId::kRawPointerUp, 900, 16, 26);
    Raw(MessageId::kRawPointerUp, 900, 16, 26); // no longer mapped
    Raw(MessageId::kRawPointerCancel, 901, 3, 3);
    Raw(MessageId::kRawPointerDown, 902, 5, 5, kTargetDisplay); // not for the touch screen
    EXPECT_EQ(mLog.mLog,
        (std::vector<std::string> {
            "down 1 (10,20)", "move 1 (15,25)", "down 2 (1,2)", "up 1 (16,26)", "cancel 2 (3,3)"}));
    // The up and the cancel released both pointers, and the down addressed to the display never
    // created one.
    EXPECT_EQ(mTouch->GetActivePointerCount(), 0u);
}

TEST_F(TouchFixture, RemappingForTheSurfaceOrientation)
{
    struct Case {
        Orientation orientation;
        int x, y;
    };
    // Expected positions for a raw touch at (10,20) on 1024 x 768: upside down mirrors both axes
    // (1024-1-10 = 1013, 768-1-20 = 747), and each landscape case swaps the axes and mirrors one
    // of them.
    const Case cases[]
        = {{kOrientationPortrait, 10, 20}, {kOrientationPortraitUpsideDown, 1013, 747},
            {kOrientationLandscapeRight, 20, 1013}, {kOrientationLandscapeLeft, 747, 10}};
    // Each case uses a fresh touch number and lifts it at the end, so no pointer carries over into
    // the next case.
    uint32_t touch = 1;
    for (const Case& c : cases) {
        mTouch->SetOrientation(c.orientation);
        mLog.mLog.clear();
        Raw(MessageId::kRawPointerDown, touch, 10, 20);
        float x = 0, y = 0;
        ASSERT_TRUE(mTouch->GetPosition(touch, x, y)) << c.orientation;
        EXPECT_EQ(int(x), c.x) << c.orientation;
        EXPECT_EQ(int(y), c.y) << c.orientation;
        Raw(MessageId::kRawPointerUp, touch, 10, 20);
        ++touch;
    }
}

TEST_F(TouchFixture, DragLongerThanTheSensibilitySplitsThePointer)
{
    // The step sizes noted beside the moves equal |dx|+|dy| from the last reported position: 4+5 =
    // 9 stays under 10, and 6+5 = 11 goes over it.
    mTouch->SetDraggingSensibility(10.0f);
    Raw(MessageId::kRawPointerDown, 5, 100, 100);
    Raw(MessageId::kRawPointerMove, 5, 104, 105); // 9: a move
    Raw(MessageId::kRawPointerMove, 5, 110, 110); // 11: split
    Raw(MessageId::kRawPointerUp, 5, 110, 110);
    // The split ends the old pointer at its last logged position (104,105), not at the new point,
    // and the new pointer takes the next id.
    EXPECT_EQ(mLog.mLog,
        (std::vector<std::string> {"down 1 (100,100)", "move 1 (104,105)", "up 1 (104,105)",
            "down 2 (110,110)", "up 2 (110,110)"}));
}

TEST_F(TouchFixture, SizeAndOrientationChangesCancelLowestIdFirst)
{
    // Touch 70 arrives first and becomes pointer 1, and touch 60 becomes pointer 2; the cancels
    // below follow that id order.
    Raw(MessageId::kRawPointerDown, 70, 7, 7);
    Raw(MessageId::kRawPointerDown, 60, 6, 6);
    SendSize(1024, 768); // unchanged: nothing
    // A real change of size cancels every active pointer, whereas resending the same size did
    // nothing.
    SendSize(768, 1024);
    Raw(MessageId::kRawPointerDown, 80, 8, 8);
    MessageOrientation orientation(nullptr, kTargetDisplay);
    orientation.mOrientation = kOrientationPortrait;
    // The display's orientation message cancels pointer 3 in the same way a size change does.
    mSystem.Dispatcher().MessageSend(MessageId::kStdDisplayOrientation, &orientation);
    Raw(MessageId::kRawPointerDown, 90, 9, 9); // positions still pass unchanged
    EXPECT_EQ(mLog.mLog,
        (std::vector<std::string> {"down 1 (7,7)", "down 2 (6,6)", "cancel 1 (7,7)",
            "cancel 2 (6,6)", "down 3 (8,8)", "cancel 3 (8,8)", "down 4 (9,9)"}));
    // GetSize reports the last display size that was sent, here the swapped 768 x 1024.
    float width = 0, height = 0;
    mTouch->GetSize(width, height);
    EXPECT_EQ(width, 768.0f);
    EXPECT_EQ(height, 1024.0f);
}

TEST_F(TouchFixture, FocusLossCancelsAndIdsAreNeverReused)
{
    Raw(MessageId::kRawPointerDown, 1, 1, 1);
    Raw(MessageId::kRawPointerDown, 2, 2, 2);
    // Posted without a message body; losing focus cancels both active pointers and ignores new
    // touches until focus returns.
    Post(MessageId::kRawFocusLost);
    Raw(MessageId::kRawPointerDown, 3, 3, 3); // disabled: ignored, its number used up
    Post(MessageId::kRawFocusGained);
    Raw(MessageId::kRawPointerDown, 4, 4, 4);
    // Unlike the focus messages, cancel-all is posted with a message addressed to the touch
    // screen.
    mSystem.Dispatcher().MessagePost(MessageId::kRawPointerCancelAll,
        NewMessage<Message>(mSystem->GetMemoryAllocator(), kTargetTouchScreen), 0);
    mSystem.Dispatcher().ProcessQueue();
    EXPECT_EQ(mLog.mLog,
        (std::vector<std::string> {"down 1 (1,1)", "down 2 (2,2)", "cancel 1 (1,1)",
            "cancel 2 (2,2)", "down 4 (4,4)", "cancel 4 (4,4)"}));
}

// This test builds its own system without the fixture, so no display size is ever sent and the
// module reports -1 x -1.
TEST(TouchScreen, WithoutADisplayTheSizeWaitsForTheFirstMessage)
{
    StartedSystem system(RegisterTouchscreenModule);
    auto* touch = static_cast<ITouchscreen*>(system->GetModuleManager()->GetModule(1000, 0));
    ASSERT_NE(touch, nullptr);
    float width = 0, height = 0;
    touch->GetSize(width, height);
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(height, -1.0f);
    system->GetModuleManager()->ReleaseModule(touch);
}

} // namespace
