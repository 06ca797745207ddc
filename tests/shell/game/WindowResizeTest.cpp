// A window the person resizes: the host's size event reaches the display
// module, which reports the new size to the game, and the frames that follow
// fill the new drawable.
#include "LaunchedGame.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "platform/input/HostEvent.h"
#include "shell/framework/display/IDisplay.h"

namespace {

using namespace GameTest;
using Platform::Input::HostEvent;

class WindowResize : public LaunchedGame {
protected:
    void Resize(float width, float height)
    {
        HostEvent event;
        event.kind = HostEvent::kResized;
        event.x = width;
        event.y = height;
        mEvents.Push(event);
    }
};

TEST_F(WindowResize, TheGameAndItsFramesTakeTheNewSize)
{
    LAUNCH_OR_SKIP(640, 360);
    Frames(64);
    struct Case {
        unsigned width;
        unsigned height;
    };
    for (const Case& c : {Case {800, 450}, Case {512, 384}, Case {640, 360}}) {
        SCOPED_TRACE(c.width);
        Resize(float(c.width), float(c.height));
        Frames(2);
        EXPECT_EQ(App().GetDisplay()->GetWidth(), c.width);
        EXPECT_EQ(App().GetDisplay()->GetHeight(), c.height);
        EXPECT_EQ(App().mWidth, int(c.width));
        EXPECT_EQ(App().mHeight, int(c.height));
        EXPECT_EQ(tarnex::TXDeviceInfo::s_screenWidth, int(c.width));
        const Platform::Gl::FrameImage frame = NextPresentedFrame();
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
    }
}

// A size of nothing (a window being closed) changes nothing.
TEST_F(WindowResize, AnEmptySizeIsIgnored)
{
    LAUNCH_OR_SKIP(640, 360);
    Frames(3);
    Resize(0.0f, 360.0f);
    Frames(2);
    EXPECT_EQ(App().GetDisplay()->GetWidth(), 640u);
    EXPECT_EQ(NextPresentedFrame().width, 640u);
}

} // namespace
