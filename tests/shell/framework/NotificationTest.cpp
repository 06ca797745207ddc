/*
 * Tests the notification module (type id 1900), fetched from a system started with
 * RegisterNotificationModule as its registration hook. The fake app delegate holds raw local
 * notifications and URLs in queues, and raw messages posted to the dispatcher become listener
 * callbacks only when the queue is processed. NotificationLog turns each callback into one string
 * so tests can compare whole sequences. The fixture cancels every host notification at start and
 * end so scheduled state does not carry over between tests. A second fixture starts the system
 * with launch properties that describe notifications already pending, which each new listener
 * receives when it is added.
 */
#include "shell/framework/notification/Notification.h"
#include "FakeAppDelegate.h"
#include "FrameworkFixture.h"
#include "platform/notify/HostNotification.h"
#include "platform/notify/HostNotificationCenter.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::FakeAppDelegate;
using FrameworkTest::StartedSystem;
using Platform::Notify::HostNotificationCenter;

// Writes each callback as a prefixed string: the push data, the local body, the token, the error
// code or the URL.
class NotificationLog : public INotificationListener {
public:
    void OnReceivePushNotification(void*, const PushNotificationInfo& info) override
    {
        Note("push " + info.mData);
    }
    void OnPendingPushNotification(void*, const PushNotificationInfo& info) override
    {
        Note("pending push " + info.mData);
    }
    void OnReceiveLocalNotification(void*, const LocalNotificationInfo& info) override
    {
        Note("local " + info.mBody);
    }
    void OnPendingLocalNotification(void*, const LocalNotificationInfo& info) override
    {
        Note("pending local " + info.mBody);
    }
    void OnRegisteredPushNotification(
        void*, const PushNotificationrRegistrationSuccessInfo& info) override
    {
        Note("token " + info.mDeviceToken);
    }
    void OnFailedToRegisterPushNotification(
        void*, const PushNotificationrRegistrationErrorInfo& info) override
    {
        Note("failed " + std::to_string(info.mErrorCode));
    }
    void OnOpenUrlNotification(void*, const OpenUrlNotificationInfo& info) override
    {
        Note("url " + info.mUrl);
    }
    std::vector<std::string> mLog;
    // Optional hook run after every entry, so a test can act from inside a callback.
    std::function<void()> mOnCall;

private:
    // The entry is stored before the hook runs, so the call that triggers a removal is still
    // logged.
    void Note(const std::string& entry)
    {
        mLog.push_back(entry);
        if (mOnCall)
            mOnCall();
    }
};

class NotificationFixture : public ::testing::Test {
protected:
    // The launch properties default to none. The derived fixture passes pending notifications
    // here.
    explicit NotificationFixture(Properties* launch = nullptr)
        : mSystem(RegisterNotificationModule, launch)
    {
        // Assumes the module registered for 1900 implements INotification. The fetch holds a
        // reference that the destructor releases.
        mModule = static_cast<INotification*>(mSystem->GetModuleManager()->GetModule(1900, 0));
        HostNotificationCenter::Shared().CancelAll();
    }
    ~NotificationFixture() override
    {
        mSystem->GetModuleManager()->ReleaseModule(mModule);
        HostNotificationCenter::Shared().CancelAll();
    }
    // With text, the payload is a MessageNotification carrying it; without text, it is a plain
    // Message. Either way it is allocated from the system's allocator and delivered only on
    // ProcessQueue.
    void PostMessage(unsigned id, const char* text = nullptr)
    {
        Message* message = nullptr;
        if (text) {
            auto* notification = NewMessage<MessageNotification>(mSystem->GetMemoryAllocator());
            notification->SetText(text);
            message = notification;
        } else {
            message = NewMessage<Message>(mSystem->GetMemoryAllocator());
        }
        mSystem.Dispatcher().MessagePost(id, message, 0);
    }

    // Declared before mSystem, so it is built before the system and destroyed after it.
    FakeAppDelegate mDelegate {480, 320, 1};
    StartedSystem mSystem;
    INotification* mModule = nullptr;
};

TEST_F(NotificationFixture, MessagesReachListenersAndDropTheirQueuedObjects)
{
    NotificationLog log;
    // The same listener is added twice, and a null is added too. The log below has exactly one
    // entry per message, so the duplicate adds no calls and the null is never called.
    mModule->AddNotificationListener(&log);
    mModule->AddNotificationListener(&log);
    mModule->AddNotificationListener(nullptr);
    Platform::Notify::HostLocalNotification first, second, third;
    first.alertBody = "one";
    second.alertBody = "two";
    third.alertBody = "three";
    Platform::Notify::HostUrl url {"davivov://x"};
    // Each raw message is paired with one object pushed onto the delegate's queue, in order, so
    // the bodies come back as one, two, three.
    for (auto* local : {&first, &second, &third}) {
        mDelegate.mLocal.push_back(local);
        PostMessage(MessageId::kRawLocalNotification);
    }
    mDelegate.mUrls.push_back(&url);
    PostMessage(MessageId::kRawUrlOpened, "davivov://x");
    PostMessage(MessageId::kRawPushTokenRegistered, "00AB");
    // The text "offline" shows up as error code 0 in the callback.
    PostMessage(MessageId::kRawPushRegistrationFailed, "offline");
    mSystem.Dispatcher().ProcessQueue();
    EXPECT_EQ(log.mLog,
        (std::vector<std::string> {
            "local one", "local two", "local three", "url davivov://x", "token 00AB", "failed 0"}));
    // Empty queues show that the module took every object it was sent.
    EXPECT_TRUE(mDelegate.mLocal.empty());
    EXPECT_TRUE(mDelegate.mUrls.empty());
    mModule->RemoveNotificationListener(&log);
}

TEST_F(NotificationFixture, AListenerRemovingItselfIsNotCalledAgain)
{
    NotificationLog once, stays;
    // This listener removes itself during its first callback. It logs once, while the other
    // listener sees both messages.
    once.mOnCall = [&] { mModule->RemoveNotificationListener(&once); };
    mModule->AddNotificationListener(&once);
    mModule->AddNotificationListener(&stays);
    PostMessage(MessageId::kRawPushRegistrationFailed, "a");
    PostMessage(MessageId::kRawPushRegistrationFailed, "b");
    mSystem.Dispatcher().ProcessQueue();
    EXPECT_EQ(once.mLog.size(), 1u);
    EXPECT_EQ(stays.mLog.size(), 2u);
    mModule->RemoveNotificationListener(&stays);
    mModule->RemoveNotificationListener(&stays); // not registered: nothing
}

TEST_F(NotificationFixture, LocalNotificationsByIdOnTheHost)
{
    Qorv::StdC::DateTime when;
    when.Set(2031, 5, 6, 7, 8, 9, 0);
    LocalNotificationInfo info {"Your turn", "Play", "bell.wav", 2};
    // The map already holds an entry for id 9. Reading with nothing scheduled returns true and
    // leaves it alone.
    INotification::ScheduledMap map {{9, {"kept", "", "", 0}}};
    EXPECT_TRUE(mModule->GetAllScheduledLocalNotifications(map));
    EXPECT_EQ(map.size(), 1u); // nothing scheduled: unchanged
    // Reusing id 3 fails. Id 9 is free on the host, and a call without an id gets a fresh one, so
    // three notifications end up scheduled.
    EXPECT_TRUE(mModule->ScheduleLocalNotification(info, when, 3));
    EXPECT_FALSE(mModule->ScheduleLocalNotification(info, when, 3));
    EXPECT_TRUE(mModule->ScheduleLocalNotification(info, when, 9));
    EXPECT_TRUE(mModule->ScheduleLocalNotification(info, when)); // a fresh id
    EXPECT_EQ(HostNotificationCenter::Shared().Scheduled().size(), 3u);
    const auto* native = GetNativeNotification(3);
    ASSERT_NE(native, nullptr);
    // The host copy carries the id in its user info under "notificationId", along with the
    // requested sound.
    EXPECT_EQ(native->userInfo.at("notificationId"), 3u);
    EXPECT_EQ(native->soundName, "bell.wav");
    // The map now holds 3, 9 and the fresh id. Entries it already had are not overwritten, so id 9
    // still reads "kept".
    EXPECT_TRUE(mModule->GetAllScheduledLocalNotifications(map));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map[3].mBody, "Your turn");
    EXPECT_EQ(map[3].mBadgeNumber, 2);
    EXPECT_EQ(map[9].mBody, "kept"); // an id in the map keeps its record
    // Id 4 was never scheduled, so cancelling it fails. Cancelling 3 removes the host copy.
    EXPECT_FALSE(mModule->CancelLocalNotification(4));
    EXPECT_TRUE(mModule->CancelLocalNotification(3));
    EXPECT_EQ(GetNativeNotification(3), nullptr);
    mModule->CancelAllLocalNotifications();
    EXPECT_TRUE(HostNotificationCenter::Shared().Scheduled().empty());
    mModule->SetApplicationBadgeNumber(5);
    EXPECT_EQ(mModule->GetApplicationBadgeNumber(), 5);
    // Put back to 0 so the host badge does not leak into later tests.
    mModule->SetApplicationBadgeNumber(0);
}

TEST_F(NotificationFixture, SettingsAndRemoteRegistration)
{
    NotificationSettings* settings = mModule->GetNotificationSettings();
    ASSERT_NE(settings, nullptr);
    // The settings answer for the iOS id and the base id, and return null for any other id.
    auto* ios = static_cast<IOSNotificationSettings*>(
        settings->AsInterface(IOSNotificationSettings::kInterfaceId));
    ASSERT_NE(ios, nullptr);
    EXPECT_NE(settings->AsInterface(NotificationSettings::kBaseInterfaceId), nullptr);
    EXPECT_EQ(settings->AsInterface(0x12345678), nullptr);
    struct Case {
        uint32_t types;
        unsigned platform;
    };
    // Each case shows how the settings type bits map to the host's remote types: 1 becomes 4, 2
    // becomes 1 and 4 becomes 2, so 7 stays 7 and 0 stays 0.
    for (const Case& c : {Case {7, 7}, Case {1, 4}, Case {2, 1}, Case {4, 2}, Case {0, 0}}) {
        ios->mNotificationTypes = c.types;
        mModule->RegisterApplicationForNotifications();
        EXPECT_EQ(HostNotificationCenter::Shared().RegisteredRemoteTypes(), c.platform) << c.types;
    }
    EXPECT_FALSE(mModule->IsPushNotificationEnabled());
    mModule->UnregisterApplicationForNotifications();
    EXPECT_EQ(HostNotificationCenter::Shared().RegisteredRemoteTypes(), 0u);
}

// Both objects are static because the launch properties keep the local notification's address,
// which must stay valid while the system uses it.
Properties* LaunchedByNotifications()
{
    static Platform::Notify::HostLocalNotification local;
    local.alertBody = "come back";
    static Properties launch;
    // One pending push and one pending local notification. The push data text is what the listener
    // reports as is.
    launch.AddProperty(kPropertyPushNotificationCount, 1);
    launch.AddProperty(kPropertyPushNotificationData, "{alert = hi}");
    launch.AddProperty(kPropertyLocalNotificationCount, 1);
    // One key holds the object's address for both kinds; it stays a pointer.
    launch.AddProperty(kPropertyLocalNotificationRawDataPointer, static_cast<void*>(&local));
    return &launch;
}

// Same fixture, but the system starts with the pending notifications above.
class LaunchedNotification : public NotificationFixture {
protected:
    LaunchedNotification()
        : NotificationFixture(LaunchedByNotifications())
    {
    }
};

TEST_F(LaunchedNotification, EveryNewListenerGetsThePendingOnes)
{
    NotificationLog first, second;
    // No queue processing is needed: each listener is given the pending push, then the pending
    // local notification, when it is added.
    mModule->AddNotificationListener(&first);
    mModule->AddNotificationListener(&second);
    const std::vector<std::string> pending {"pending push {alert = hi}", "pending local come back"};
    EXPECT_EQ(first.mLog, pending);
    EXPECT_EQ(second.mLog, pending);
    mModule->RemoveNotificationListener(&first);
    mModule->RemoveNotificationListener(&second);
}

} // namespace
