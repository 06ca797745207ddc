/*
 * Tests the display module, with the touchscreen and device modules, on a fake app delegate's
 * screen. The fixture builds the delegate first, starts a system that registers the three modules,
 * sets the global auto-rotation flag, fetches the display and attaches a DisplayLog. RawSize posts
 * a raw size message and drains the queue. The tests cover the size rule and offset, setting
 * orientation with and without auto-rotation, context and view creation without a surface,
 * listener and view edits during a report, device orientation across focus changes, and the
 * touchscreen's starting size.
 */
#include "FakeAppDelegate.h"
#include "FrameworkFixture.h"
#include "platform/input/HostMotion.h"
#include "shell/framework/device/Device.h"
#include "shell/framework/display/DisplayIos.h"
#include "shell/framework/display/View.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/touch/TouchScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::FakeAppDelegate;
using FrameworkTest::StartedSystem;

// Logs each resize and orientation change with an optional name prefix; the hook runs only after a
// resize.
class DisplayLog : public IDisplayListener {
public:
    void OnDisplayResize(void*, unsigned width, unsigned height) override
    {
        mLog.push_back(mName + "size " + std::to_string(width) + "x" + std::to_string(height));
        if (mOnCall)
            mOnCall();
    }
    void OnDisplayOrientationChange(void*, Orientation orientation) override
    {
        mLog.push_back(mName + "orientation " + std::to_string(orientation));
    }
    std::vector<std::string>& mLog;
    std::string mName;
    std::function<void()> mOnCall;

    DisplayLog(std::vector<std::string>& log, std::string name = "")
        : mLog(log)
        , mName(std::move(name))
    {
    }
};

// A display on a fake delegate's screen; auto-rotation as the test asks.
class DisplayFixture : public ::testing::Test {
protected:
    // The defaults give a 768 by 1024 screen at scale 1 with auto-rotation on.
    explicit DisplayFixture(
        bool autoRotation = true, float width = 768, float height = 1024, float scale = 1)
        : mDelegate(width, height, scale)
        , mSystem([] {
            RegisterDisplayModule(0);
            RegisterTouchscreenModule();
            RegisterDeviceModule();
        })
    {
        // The flag is global configuration, set before the display is fetched; the destructor puts
        // it back to true for later tests.
        GetCoreConfiguration()->mAutoRotationEnabled = autoRotation;
        mDisplay = static_cast<DisplayIos*>(
            static_cast<IDisplay*>(mSystem->GetModuleManager()->GetModule(400, 0)));
        mDisplay->AddDisplayListener(&mListener);
    }
    ~DisplayFixture() override
    {
        mDisplay->RemoveDisplayListener(&mListener);
        mSystem->GetModuleManager()->ReleaseModule(mDisplay);
        GetCoreConfiguration()->mAutoRotationEnabled = true;
    }
    // index picks which display the size is for; the display fetched here ignores other indexes.
    void RawSize(int width, int height, int index = 0)
    {
        auto* message = NewMessage<MessageCoord2i>(mSystem->GetMemoryAllocator(), -1, index);
        message->mX = width;
        message->mY = height;
        mSystem.Dispatcher().MessagePost(MessageId::kRawDisplaySize, message, 0);
        mSystem.Dispatcher().ProcessQueue();
    }

    // Declared before mSystem, so the delegate's screen exists when the system starts and is
    // destroyed after the system.
    FakeAppDelegate mDelegate;
    StartedSystem mSystem;
    DisplayIos* mDisplay = nullptr;
    std::vector<std::string> mLog;
    // Declared after mLog, which it binds by reference, so the log is constructed first.
    DisplayLog mListener {mLog};
};

// Runs the same fixture with auto-rotation off.
class FixedDisplay : public DisplayFixture {
protected:
    FixedDisplay()
        : DisplayFixture(false)
    {
    }
};

TEST_F(FixedDisplay, SizeRuleReportsChangesAndAfterAnOffset)
{
    ASSERT_NE(mDisplay, nullptr);
    EXPECT_FALSE(mDisplay->IsAutoOrientationEnabled());
    EXPECT_EQ(mDisplay->GetOrientation(), kOrientationLandscapeRight);
    EXPECT_EQ(mDisplay->GetWidth(), 768u); // the screen's own sides
    EXPECT_EQ(mDisplay->GetHeight(), 1024u);
    RawSize(768, 1024); // the stored size: nothing
    RawSize(800, 600, 1); // for another display: ignored
    RawSize(800, 600);
    mDisplay->SetOffsetY(40); // the larger and the smaller side, less 40, at once
    RawSize(1024, 768); // the stored size again: nothing
    mDisplay->SetOffsetY(40); // the same size, reported: the offset marks it dirty
    // 728 is the smaller screen side 768 less the offset 40; in this landscape orientation the
    // larger side 1024 is the width.
    EXPECT_EQ(mLog, (std::vector<std::string> {"size 800x600", "size 1024x728", "size 1024x728"}));
    EXPECT_EQ(mDisplay->GetHeight(), 728u);
}

TEST_F(FixedDisplay, SetOrientationReportsAndTurnsTheView)
{
    EXPECT_TRUE(mDisplay->SetOrientation(kOrientationPortrait));
    EXPECT_TRUE(mDisplay->SetOrientation(kOrientationPortrait)); // unchanged: no report
    // With 16 or-ed in, the value is rejected and the orientation stays as it was.
    EXPECT_FALSE(mDisplay->SetOrientation(Orientation(kOrientationPortrait | 16)));
    EXPECT_EQ(mLog, (std::vector<std::string> {"orientation 1"}));
    EXPECT_EQ(mDisplay->GetOrientation(), kOrientationPortrait);
}

TEST_F(DisplayFixture, AutoOrientationFollowsTheStatusBar)
{
    // With auto-rotation on, SetOrientation refuses.
    EXPECT_FALSE(mDisplay->SetOrientation(kOrientationPortrait));
    struct Case {
        int statusBar;
        float scale;
        int offset;
        Orientation orientation;
        unsigned width, height;
    };
    // Worked numbers: at scale 2 the 768 by 1024 screen is 1536 by 2048; landscape makes 2048 the
    // width, and an offset of 20 takes the height from 1536 to 1516, or from 2048 to 2028 in
    // portrait, without being scaled.
    const Case cases[] = {{3, 2, 0, kOrientationLandscapeRight, 2048, 1536},
        {4, 2, 20, kOrientationLandscapeLeft, 2048, 1516},
        {1, 2, 20, kOrientationPortrait, 1536, 2028}, {1, 1, 0, kOrientationPortrait, 768, 1024}};
    for (const Case& c : cases) {
        PlatformApplication::Shared().SetStatusBarOrientation(c.statusBar);
        // The view's scale is the screen's when the view was made with retina on.
        FakeAppDelegate scaled(768, 1024, c.scale);
        // Each pass fetches the display and releases it again, so fetches and releases stay
        // paired.
        auto* display = static_cast<IDisplay*>(mSystem->GetModuleManager()->GetModule(400, 0));
        auto* platform = static_cast<DisplayIos*>(display);
        platform->OnRawDisplayConnected(); // take the new delegate's view and screen
        display->SetOffsetY(c.offset);
        EXPECT_EQ(display->GetOrientation(), c.orientation) << c.statusBar;
        EXPECT_EQ(display->GetWidth(), c.width) << c.statusBar;
        EXPECT_EQ(display->GetHeight(), c.height) << c.statusBar;
        mSystem->GetModuleManager()->ReleaseModule(display);
    }
}

TEST_F(DisplayFixture, ContextsNeedTheirViewAndComeOnce)
{
    // With no view yet, context creation fails for each type tried, including the unlisted value
    // 5.
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, nullptr));
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(GraphicsImplementationType(5), nullptr));
    EXPECT_FALSE(mDisplay->CreateGraphicsContext(kGraphicsImplementationDSA, nullptr));
    EXPECT_EQ(mDisplay->GetGraphicsInterface("Qorv::Graphics::IOpenGLES20"), nullptr);
    EXPECT_TRUE(mDisplay->IsNativeViewTypeSupported(kNativeViewTypeOpenGLES2));
    EXPECT_FALSE(mDisplay->IsNativeViewTypeSupported(kNativeViewTypeDSA));
    // The fake view has no surface: no renderer, no view, nothing left behind.
    EXPECT_FALSE(mDisplay->CreateView(kNativeViewTypeOpenGLES2));
    EXPECT_EQ(mDisplay->GetMainView(), nullptr);
    EXPECT_EQ(mDisplay->GetNativeViewType(), kNativeViewTypeNone);
    mDisplay->SetGLES2Supported(false);
    // Turning off GLES2 support leaves creation failing as well.
    EXPECT_FALSE(mDisplay->CreateView(kNativeViewTypeOpenGLES2));
}

TEST_F(DisplayFixture, ViewsAndListenersChangingDuringAReport)
{
    View loose(nullptr);
    loose.SetDisplay(mDisplay);
    // Removing a view that was never added still detaches it.
    mDisplay->RemoveView(&loose); // never added: still detached
    EXPECT_EQ(loose.GetDisplay(), nullptr);
    mDisplay->AddView(&loose);
    EXPECT_EQ(loose.GetDisplay(), mDisplay);
    mDisplay->RemoveView(&loose);
    EXPECT_EQ(loose.GetDisplay(), nullptr);

    GetCoreConfiguration()->mAutoRotationEnabled = false;
    DisplayLog second(mLog, "second "), added(mLog, "added ");
    bool changed = false;
    // On the first resize the hook removes second before it is called and adds added, which then
    // receives that same report; the flag keeps the hook from running again.
    mListener.mOnCall = [&] {
        if (changed)
            return;
        changed = true;
        mDisplay->RemoveDisplayListener(&second);
        mDisplay->AddDisplayListener(&added);
    };
    mDisplay->AddDisplayListener(&second);
    RawSize(10, 20);
    RawSize(30, 40);
    // second never logs; added logs both sizes, after the fixture's listener.
    EXPECT_EQ(mLog,
        (std::vector<std::string> {
            "size 10x20", "added size 10x20", "size 30x40", "added size 30x40"}));
    mDisplay->RemoveDisplayListener(&added);
}

class OrientationLog : public IDeviceOrientationListener {
public:
    void OnDeviceOrientationChange(void*, Orientation orientation) override
    {
        mSeen.push_back(orientation);
    }
    std::vector<int> mSeen;
};

TEST_F(DisplayFixture, DeviceOrientationReachesListenersWhileFocused)
{
    using Platform::Input::HostMotion;
    // Sets the starting raw value before the device is fetched; the end of the test restores it
    // for later tests.
    HostMotion::SetDeviceOrientation(3);
    auto* device = static_cast<IDevice*>(mSystem->GetModuleManager()->GetModule(300, 0));
    OrientationLog log;
    device->AddDeviceOrientationListener(&log);
    auto frame = [&] { mSystem.Dispatcher().ProcessQueue(); };

    HostMotion::SetDeviceOrientation(5); // face up
    frame();
    HostMotion::SetDeviceOrientation(1);
    frame();
    // Raw 5 and 1 arrive as face up and portrait, matching the device's mapping table.
    EXPECT_EQ(log.mSeen, (std::vector<int> {kOrientationFaceUp, kOrientationPortrait}));

    mSystem.Dispatcher().MessagePost(MessageId::kRawFocusLost, nullptr, 0);
    frame();
    HostMotion::SetDeviceOrientation(4); // not reported in the background
    HostMotion::SetDeviceOrientation(2);
    // Changes made while unfocused are not reported.
    frame();
    mSystem.Dispatcher().MessagePost(MessageId::kRawFocusGained, nullptr, 0);
    frame();
    // On regaining focus only the current value 2 is reported, as upside-down portrait; the
    // intermediate 4 is never seen.
    EXPECT_EQ(log.mSeen,
        (std::vector<int> {
            kOrientationFaceUp, kOrientationPortrait, kOrientationPortraitUpsideDown}));
    EXPECT_EQ(device->GetDeviceOrientation(), kOrientationPortraitUpsideDown);

    // Two raw messages of the same value report once.
    for (int i = 0; i < 2; ++i) {
        auto* message = NewMessage<MessageOrientation>(mSystem->GetMemoryAllocator());
        message->mOrientation = 4;
        mSystem.Dispatcher().MessagePost(MessageId::kRawDeviceOrientation, message, 0);
    }
    frame();
    // Two queued messages carrying the same raw value 4 produce a single report, landscape right.
    EXPECT_EQ(log.mSeen.size(), 4u);
    EXPECT_EQ(log.mSeen.back(), kOrientationLandscapeRight);
    device->RemoveDeviceOrientationListener(&log);
    mSystem->GetModuleManager()->ReleaseModule(device);
    HostMotion::SetDeviceOrientation(3);
}

TEST_F(DisplayFixture, TouchScreenMadeAfterTheDisplayTakesItsSize)
{
    // The touchscreen is fetched after the display and takes the display's width and height as its
    // size.
    auto* touch = static_cast<ITouchscreen*>(mSystem->GetModuleManager()->GetModule(1000, 0));
    ASSERT_NE(touch, nullptr);
    float width = 0, height = 0;
    touch->GetSize(width, height);
    EXPECT_EQ(width, float(mDisplay->GetWidth()));
    EXPECT_EQ(height, float(mDisplay->GetHeight()));
    mSystem->GetModuleManager()->ReleaseModule(touch);
}

} // namespace
