#include "shell/host/AppDelegate.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/notify/HostNotification.h"
#include "platform/os/FrameClock.h"
#include "platform/os/StoragePaths.h"
#include "sdk/KorrinApplicationLifeCycle.h"
#include "sdk/KorrinPushNotification.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using Platform::Input::HostEvent;

// Counts raw updates and runs an optional action in the next one.
class Frames : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned, void*) override
    {
        ++mCount;
        if (auto action = std::move(mOnce)) {
            mOnce = nullptr;
            action();
        }
        return true;
    }
    int mCount = 0;
    std::function<void()> mOnce;
};

// Records ids (and notification texts) of the messages it is registered for.
class Recorder : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned id, void* payload) override
    {
        std::string entry = std::to_string(id);
        if (id >= MessageId::kRawRemoteNotification && (id & 0xFF) == kMsgCategoryNotification)
            entry += " " + std::string(static_cast<MessageNotification*>(payload)->GetText());
        mLog.push_back(entry);
        return true;
    }
    std::vector<std::string> mLog;
};

class Launched : public ::testing::Test {
protected:
    void SetUp() override
    {
        mData
            = std::filesystem::temp_directory_path() / ("davivov-host-" + std::to_string(getpid()));
        std::filesystem::create_directories(mData);
        Platform::Os::StoragePaths::SetBundleDirectory(mData.c_str());
        Platform::Os::StoragePaths::SetDataDirectory(mData.c_str());
    }
    void TearDown() override
    {
        mDelegate.reset();
        PlatformApplication::Shared().SetStatusBarOrientation(3);
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mData, ignored);
    }
    // Launches headless on the virtual clock with the scripted events;
    // skips the test where the host has no off-screen GL.
    bool Launch(unsigned width = 480, unsigned height = 320)
    {
        mOptions.surface = Platform::Gl::SurfaceKind::kHeadless;
        mOptions.width = width;
        mOptions.height = height;
        mOptions.clock = &mClock;
        mOptions.events = &mEvents;
        mDelegate = std::make_unique<AppDelegate>();
        if (!mDelegate->didFinishLaunchingWithOptions(mOptions))
            return false;
        mDelegate->system().GetMessageDispatcher()->AddHandler(
            &mFrames, MessageId::kRawUpdate, false, 0);
        return true;
    }
    int State() { return mDelegate->system().GetLifeCycle()->GetState(); }
    Qorv::Messaging::Server& Dispatcher() { return *mDelegate->system().GetMessageDispatcher(); }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            mDelegate->runLoop()->RunOnce();
    }

    std::filesystem::path mData;
    Platform::Os::VirtualFrameClock mClock;
    Platform::Input::ScriptedEventSource mEvents;
    HostLaunchOptions mOptions;
    std::unique_ptr<AppDelegate> mDelegate;
    Frames mFrames;
};

#define LAUNCH_OR_SKIP(...)                                                                        \
    if (!Launch(__VA_ARGS__))                                                                      \
    GTEST_SKIP() << "no off-screen GL context on this host"

TEST_F(Launched, TheGLViewTakesTheStatusBarShape)
{
    LAUNCH_OR_SKIP(320, 480);
    EXPECT_EQ(mDelegate->glView()->frame().mWidth, 480.0f);
    EXPECT_EQ(mDelegate->glView()->frame().mHeight, 320.0f);
    EXPECT_EQ(State(), LifeCycle::kStateRunningWithFocus);
    EXPECT_TRUE(mDelegate->glView()->isAnimating());
    EXPECT_EQ(mDelegate->system().GetPropertyAsPointer(kPropertyPlatformViewController),
        mDelegate->GetPlatformRootViewController());
    EXPECT_EQ(mDelegate->system().GetLaunchOptions() != nullptr, true);
    EXPECT_EQ(mDelegate->supportedInterfaceOrientationsForWindow(true), 24u);
    EXPECT_EQ(mDelegate->supportedInterfaceOrientationsForWindow(false), 0u);

    mDelegate.reset();
    PlatformApplication::Shared().SetStatusBarOrientation(1);
    LAUNCH_OR_SKIP(320, 480);
    EXPECT_EQ(mDelegate->glView()->frame().mWidth, 320.0f);
    EXPECT_EQ(mDelegate->glView()->frame().mHeight, 480.0f);
}

TEST_F(Launched, HostEventsDriveTheLifeCycleAndThePump)
{
    LAUNCH_OR_SKIP();
    Ticks(3);
    EXPECT_EQ(mFrames.mCount, 3);

    mEvents.PushKind(HostEvent::kFocusLost);
    mEvents.PushKind(HostEvent::kMinimized);
    Ticks(1); // the callbacks drain the queue themselves
    EXPECT_EQ(State(), LifeCycle::kStatePaused);
    EXPECT_FALSE(mDelegate->glView()->isAnimating());
    const int framesWhilePaused = mFrames.mCount;

    PlatformApplication::Shared().SetApplicationIconBadgeNumber(4);
    mEvents.PushKind(HostEvent::kRestored);
    mEvents.PushKind(HostEvent::kFocusGained);
    Ticks(2); // the events, then the restarted timer's first frame
    EXPECT_TRUE(mDelegate->glView()->isAnimating());
    EXPECT_EQ(PlatformApplication::Shared().GetApplicationIconBadgeNumber(), 0);
    EXPECT_EQ(State(), LifeCycle::kStateRunningWithFocus);
    EXPECT_GT(mFrames.mCount, framesWhilePaused);

    mEvents.PushTouch(HostEvent::kTouchDown, 1, 10, 10);
    Ticks(1);
    EXPECT_EQ(mDelegate->glView()->followedTouchCount(), 1u);
    mEvents.PushKind(HostEvent::kQuit);
    Ticks(1);
    EXPECT_EQ(mDelegate->system().GetMessageDispatcher(), nullptr);
    EXPECT_TRUE(mDelegate->runLoop()->IsStopped());
}

TEST_F(Launched, ExitEndsTheRunOnTheNextFrameWithItsCode)
{
    LAUNCH_OR_SKIP();
    Ticks(2);
    mDelegate->system().Exit(3);
    EXPECT_TRUE(mDelegate->system().IsAlive());
    EXPECT_EQ(mDelegate->Run(), 3);
    EXPECT_EQ(mFrames.mCount, 3); // the next frame ran whole, then the run ended
    EXPECT_EQ(mDelegate->system().GetMessageDispatcher(), nullptr); // shut down
}

TEST_F(Launched, LaunchNotificationsBecomeProperties)
{
    Platform::Notify::HostLocalNotification local;
    local.alertBody = "Your board is waiting";
    mOptions.localNotification = &local;
    LAUNCH_OR_SKIP();
    SystemIos& system = mDelegate->system();
    EXPECT_EQ(system.GetPropertyAsInt(kPropertyLocalNotificationCount), 1);
    EXPECT_EQ(system.GetPropertyAsPointer(kPropertyLocalNotificationRawDataPointer), &local);
    EXPECT_FALSE(system.HasProperty(kPropertyPushNotificationCount));
}

TEST_F(Launched, NotificationsAndUrlsArePostedAndQueued)
{
    LAUNCH_OR_SKIP();
    Recorder recorder;
    for (unsigned id : {MessageId::kRawLocalNotification, MessageId::kRawRemoteNotification,
             MessageId::kRawPushTokenRegistered, MessageId::kRawPushRegistrationFailed,
             MessageId::kRawUrlOpened})
        Dispatcher().AddHandler(&recorder, id, false, 0);
    const int pushesBefore
        = KorrinApplicationLifeCycle::getComponent()->pushNotificationsReceived();
    const int tokensBefore = KorrinPushNotification::getComponent()->tokensRegistered();

    Platform::Notify::HostPushPayload push {"{aps = {alert = Hi;};}"};
    Platform::Notify::HostLocalNotification local;
    Platform::Notify::HostUrl url {"davivov://open/%41b%2x%"};
    mDelegate->didReceiveRemoteNotification(&push);
    mDelegate->didReceiveLocalNotification(&local);
    const uint8_t token[] = {0x00, 0xAB, 0x7F};
    mDelegate->didRegisterForRemoteNotificationsWithDeviceToken(token, sizeof(token));
    mDelegate->didFailToRegisterForRemoteNotificationsWithError(3010, "no network");
    EXPECT_TRUE(mDelegate->openURL(&url, "browser", nullptr));
    EXPECT_EQ(mDelegate->getHeadPushNotificationData(), &push);
    EXPECT_EQ(mDelegate->getHeadLocalNotificationData(), &local);
    EXPECT_EQ(mDelegate->getHeadOpenUrlData(), &url);
    Dispatcher().ProcessQueue();
    EXPECT_EQ(recorder.mLog,
        (std::vector<std::string> {"131084 {aps = {alert = Hi;};}", "12", "262156 00AB7F",
            "393228 no network", "524300 davivov://open/Ab%2x%"}));
    EXPECT_EQ(
        KorrinApplicationLifeCycle::getComponent()->pushNotificationsReceived(), pushesBefore + 1);
    EXPECT_EQ(KorrinPushNotification::getComponent()->tokensRegistered(), tokensBefore + 1);
    mDelegate->popOpenUrlData();
    EXPECT_EQ(mDelegate->getHeadOpenUrlData(), nullptr);
    for (unsigned id : {MessageId::kRawLocalNotification, MessageId::kRawRemoteNotification,
             MessageId::kRawPushTokenRegistered, MessageId::kRawPushRegistrationFailed,
             MessageId::kRawUrlOpened})
        Dispatcher().RemoveHandler(&recorder, id, 0);
}

} // namespace
