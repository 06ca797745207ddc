/*
 * Drives the host AppDelegate headless, without the game, on a virtual clock with scripted host
 * events. Launch() calls didFinishLaunchingWithOptions and only then hooks a Frames counter onto
 * raw updates. Ticks() runs the run loop one frame at a time, and each test then reads the
 * life-cycle state, the GL view, the platform application or the message dispatcher. Notifications
 * and URLs are handed straight to the delegate, and a Recorder captures the messages it posts. The
 * SDK tests register SdkEvents observers on the services core before launching, to see the order
 * in which the delegate tells the core and its observers.
 */
#include "shell/host/AppDelegate.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/notify/HostNotification.h"
#include "platform/os/FrameClock.h"
#include "platform/os/StoragePaths.h"
#include "sdk/KorrinApplicationLifeCycle.h"
#include "sdk/KorrinApplicationLifecycleObserver.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponentManager.h"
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
        // The action is moved out and the member cleared before it runs. An action that sets mOnce
        // again therefore schedules a fresh one for the next update instead of having it wiped.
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
        // For ids from kRawRemoteNotification up whose low byte is the notification category, the
        // payload is read as a MessageNotification and its text is appended. Any other id, such as
        // the local notification's 12, is logged alone.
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
        // Named by process id alone, so tests in one process share the path; each TearDown removes
        // it and the next SetUp makes it again.
        mData
            = std::filesystem::temp_directory_path() / ("davivov-host-" + std::to_string(getpid()));
        std::filesystem::create_directories(mData);
        // Bundle and data share the one freshly made folder.
        Platform::Os::StoragePaths::SetBundleDirectory(mData.c_str());
        Platform::Os::StoragePaths::SetDataDirectory(mData.c_str());
        // A launch quits the SDK for good; each test's launch brings a new one.
        KorrinBaseCore::revive();
    }
    void TearDown() override
    {
        // The delegate is destroyed first, while mFrames, which its dispatcher still holds, is
        // alive.
        mDelegate.reset();
        // Puts back orientation 3, since TheGLViewTakesTheStatusBarShape sets 1 on the shared
        // platform application that later launches read.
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
        // Added after the launch, so updates during launch are not counted; mCount starts at the
        // first Ticks.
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
    // Under the orientation in force at launch, the view's sides are swapped from the requested
    // 320 x 480.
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
    // With orientation 1 the same request keeps its sides.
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
    // Both events were handled in that one tick: the state is paused and the view stops animating.
    EXPECT_EQ(State(), LifeCycle::kStatePaused);
    EXPECT_FALSE(mDelegate->glView()->isAnimating());
    const int framesWhilePaused = mFrames.mCount;

    // Set before restoring, so the checks below can see that coming back to the foreground clears
    // the badge to 0.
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
    // The touch down reached the GL view, which now follows one touch.
    EXPECT_EQ(mDelegate->glView()->followedTouchCount(), 1u);
    mEvents.PushKind(HostEvent::kQuit);
    Ticks(1);
    // Quitting within one tick shuts the system down, leaving no dispatcher, and stops the run
    // loop.
    EXPECT_EQ(mDelegate->system().GetMessageDispatcher(), nullptr);
    EXPECT_TRUE(mDelegate->runLoop()->IsStopped());
}

TEST_F(Launched, ExitEndsTheRunOnTheNextFrameWithItsCode)
{
    LAUNCH_OR_SKIP();
    Ticks(2);
    mDelegate->system().Exit(3);
    // Exit only requests the end: the system stays alive until Run() runs one more frame.
    EXPECT_TRUE(mDelegate->system().IsAlive());
    EXPECT_EQ(mDelegate->Run(), 3);
    EXPECT_EQ(mFrames.mCount, 3); // the next frame ran whole, then the run ended
    EXPECT_EQ(mDelegate->system().GetMessageDispatcher(), nullptr); // shut down
}

TEST_F(Launched, LaunchNotificationsBecomeProperties)
{
    Platform::Notify::HostLocalNotification local;
    local.alertBody = "Your board is waiting";
    // Set before launching, so it arrives as a launch option and becomes properties instead of a
    // message.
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
    const int tokensBefore = KorrinPushNotification::getComponent()->tokensRegistered();

    // This payload carries only its text, with no entries.
    Platform::Notify::HostPushPayload push {"{aps = {alert = Hi;};}", {}};
    Platform::Notify::HostLocalNotification local;
    Platform::Notify::HostUrl url {"davivov://open/%41b%2x%"};
    mDelegate->didReceiveRemoteNotification(&push);
    mDelegate->didReceiveLocalNotification(&local);
    const uint8_t token[] = {0x00, 0xAB, 0x7F};
    mDelegate->didRegisterForRemoteNotificationsWithDeviceToken(token, sizeof(token));
    mDelegate->didFailToRegisterForRemoteNotificationsWithError(3010, "no network");
    EXPECT_TRUE(mDelegate->openURL(&url, "browser", nullptr));
    // Each queue's head is the very object passed in, compared by address.
    EXPECT_EQ(mDelegate->getHeadPushNotificationData(), &push);
    EXPECT_EQ(mDelegate->getHeadLocalNotificationData(), &local);
    EXPECT_EQ(mDelegate->getHeadOpenUrlData(), &url);
    Dispatcher().ProcessQueue();
    // Messages come out in the order they were posted. The token is logged as upper-case hex, so
    // 00 AB 7F becomes 00AB7F. In the URL, %41 is decoded, while the malformed %2x and the
    // trailing % stay as written.
    EXPECT_EQ(recorder.mLog,
        (std::vector<std::string> {"131084 {aps = {alert = Hi;};}", "12", "262156 00AB7F",
            "393228 no network", "524300 davivov://open/Ab%2x%"}));
    EXPECT_EQ(KorrinPushNotification::getComponent()->tokensRegistered(), tokensBefore + 1);
    mDelegate->popOpenUrlData();
    EXPECT_EQ(mDelegate->getHeadOpenUrlData(), nullptr);
    // The recorder is a local, so it is removed from the dispatcher before it goes out of scope.
    for (unsigned id : {MessageId::kRawLocalNotification, MessageId::kRawRemoteNotification,
             MessageId::kRawPushTokenRegistered, MessageId::kRawPushRegistrationFailed,
             MessageId::kRawUrlOpened})
        Dispatcher().RemoveHandler(&recorder, id, 0);
}

// Writes what the SDK's life-cycle component tells it, with the core's
// state and its components' stage at that moment.
class SdkEvents : public KorrinApplicationLifecycleObserver {
public:
    // Keeps a weak reference to the core and borrows the fixture's log, which must outlive the
    // observer's calls.
    SdkEvents(std::shared_ptr<KorrinBaseCore> core, std::vector<std::string>* log, std::string name)
        : mCore(core)
        , mLog(log)
        , mName(std::move(name))
    {
    }
    void onApplicationLaunchWithOptions(const Korrin::Foundation::Dictionary&) override
    {
        Add("launch");
    }
    void onApplicationTerminate() override { Add("terminate"); }
    void onApplicationForeground() override { Add("foreground"); }
    void onApplicationBackground() override { Add("background"); }
    void onApplicationActive() override { Add("active"); }
    void onApplicationInactive() override { Add("inactive"); }
    void onApplicationOpenedByUrl(
        const std::string& url, const std::string& source, const void*) override
    {
        mLog->push_back(mName + " opened " + url + " from " + source);
    }
    bool handleApplicationOpenedByUrl(const std::string&, const std::string&, const void*) override
    {
        mLog->push_back(mName + " handles");
        return true;
    }
    void onPushNotificationReceivedWithUserInfo(
        const Korrin::Foundation::Dictionary& payload) override
    {
        mPayloads.push_back(payload);
    }
    std::vector<Korrin::Foundation::Dictionary> mPayloads;

private:
    void Add(const char* event)
    {
        // Locks the core at each event and writes its state and stage as numbers, so the core must
        // still be alive when any event arrives.
        const std::shared_ptr<KorrinBaseCore> core = mCore.lock();
        mLog->push_back(std::string(event) + " " + std::to_string(core->state()) + "/"
            + std::to_string(core->componentManager()->stage()));
    }
    std::weak_ptr<KorrinBaseCore> mCore;
    std::vector<std::string>* mLog;
    std::string mName;
};

class LaunchedWithSdk : public Launched {
protected:
    void SetUp() override
    {
        Launched::SetUp();
        // The revive in Launched::SetUp makes this instance before launch, so observers can be
        // registered in time to hear the launch.
        mCore = KorrinBaseCore::getInstance();
    }
    // Each call adds one more observer, registered after any earlier ones.
    std::shared_ptr<SdkEvents> Observe(const std::string& name = "sdk")
    {
        auto events = std::make_shared<SdkEvents>(mCore, &mLog, name);
        mCore->applicationLifecycle()->registerApplicationLifecycleObserver(events);
        return events;
    }
    std::shared_ptr<KorrinBaseCore> mCore;
    std::vector<std::string> mLog;
};

// Core first at launch and foreground, observers first at background and
// terminate; active and inactive reach the observers only.
TEST_F(LaunchedWithSdk, TheApplicationsEventsReachTheCoreAndObserversInTheirOrder)
{
    Observe();
    LAUNCH_OR_SKIP();
    mEvents.PushKind(HostEvent::kFocusLost);
    mEvents.PushKind(HostEvent::kMinimized);
    Ticks(1);
    EXPECT_EQ(mCore->componentManager()->stage(), KorrinComponentManager::kStageSuspended);
    mEvents.PushKind(HostEvent::kRestored);
    mEvents.PushKind(HostEvent::kFocusGained);
    mEvents.PushKind(HostEvent::kQuit);
    Ticks(1);
    // The state and stage numbers never change in the log. Observers hear background before the
    // core suspends and terminate before it ends, and they hear foreground only after it has
    // restored.
    EXPECT_EQ(mLog,
        (std::vector<std::string> {"launch 1/2", "active 1/2", "inactive 1/2", "background 1/2",
            "foreground 1/2", "active 1/2", "terminate 1/2"}));
    EXPECT_EQ(mCore->state(), KorrinBaseCore::kStateDead);
    EXPECT_EQ(KorrinApplicationLifeCycle::getComponent(), nullptr);
}

TEST_F(LaunchedWithSdk, APushTellsWhetherItOpenedTheApplicationAndKeepsItsEntries)
{
    const auto events = Observe();
    LAUNCH_OR_SKIP();
    using Platform::Notify::HostPayloadEntry;
    // The observer's dictionary is built from the typed entries: text becomes a string Value, an
    // entries block a nested Dictionary, and an integer a Value::integer.
    Platform::Notify::HostPushPayload push {"{pushId = 42; aps = {badge = 3;};}",
        {{"pushId", HostPayloadEntry::kText, "42", 0, {}},
            {"aps", HostPayloadEntry::kEntries, "", 0,
                {{"badge", HostPayloadEntry::kInteger, "", 3, {}}}}}};
    // The push is received three times: while active, after resigning active, and in the
    // background.
    mDelegate->didReceiveRemoteNotification(&push);
    mDelegate->applicationWillResignActive();
    mDelegate->didReceiveRemoteNotification(&push);
    mDelegate->applicationDidEnterBackground();
    mDelegate->didReceiveRemoteNotification(&push);
    using Korrin::Foundation::Dictionary;
    using Korrin::Foundation::Value;
    const Dictionary aps {{"badge", Value::integer(3)}};
    ASSERT_EQ(events->mPayloads.size(), 3u);
    // app.resume.pn is FALSE only for the push received while active; once the application has
    // resigned active it is TRUE.
    EXPECT_EQ(events->mPayloads[0],
        (Dictionary {{"pushId", Value("42")}, {"aps", aps}, {"app.resume.pn", Value("FALSE")}}));
    EXPECT_EQ(events->mPayloads[1].get("app.resume.pn"), Value("TRUE"));
    EXPECT_EQ(events->mPayloads[2].get("app.resume.pn"), Value("TRUE"));
    // Building the dictionary leaves the host payload's entries as they were.
    EXPECT_EQ(push.entries.size(), 2u);
    EXPECT_EQ(mDelegate->getHeadPushNotificationData(), &push) << "the delegate's own handling";
}

TEST_F(LaunchedWithSdk, OnlyTheFirstObserverThatHandlesAUrlIsAsked)
{
    Observe("first");
    Observe("second");
    LAUNCH_OR_SKIP();
    mLog.clear();
    Platform::Notify::HostUrl url {"davivov://board/1"};
    // Both observers hear of the URL. The first to return true from handleApplicationOpenedByUrl
    // ends the asking, so the second is never asked.
    EXPECT_TRUE(mDelegate->openURL(&url, "browser", nullptr));
    EXPECT_EQ(mLog,
        (std::vector<std::string> {"first opened davivov://board/1 from browser",
            "second opened davivov://board/1 from browser", "first handles"}));
}

} // namespace
