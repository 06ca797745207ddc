// The services SDK's view of the application: the delegate makes the SDK
// before the launch, posts the application's events on the SDK's
// notification centre with the application's state, and hands it received
// pushes and opened URLs before handling them itself.
#include "shell/host/AppDelegate.h"

#include "platform/notify/HostNotification.h"
#include "sdk/KorrinApplicationLifeCycle.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/foundation/Application.h"
#include "sdk/foundation/MainRunLoop.h"
#include "sdk/foundation/NotificationCenter.h"

namespace Qorv::Brisel {

namespace {

using Korrin::Foundation::Application;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::NotificationCenter;
using Korrin::Foundation::Value;
using Platform::Notify::HostPayloadEntry;

// Nested entry lists become nested dictionaries through recursion; an entry of any other kind is
// left out.
Dictionary PayloadDictionary(const std::vector<HostPayloadEntry>& entries)
{
    Dictionary dictionary;
    for (const HostPayloadEntry& entry : entries) {
        switch (entry.kind) {
        case HostPayloadEntry::kText:
            dictionary.set(entry.key, entry.text);
            break;
        case HostPayloadEntry::kInteger:
            dictionary.set(entry.key, Value::integer(entry.integer));
            break;
        case HostPayloadEntry::kEntries:
            dictionary.set(entry.key, PayloadDictionary(entry.entries));
            break;
        }
    }
    return dictionary;
}

// Each user-info number is stored as an integer under its key.
Dictionary UserInfoDictionary(const Platform::Notify::HostLocalNotification& notification)
{
    Dictionary dictionary;
    for (const auto& [key, number] : notification.userInfo)
        dictionary.set(key, Value::integer(number));
    return dictionary;
}

} // namespace

// The run loop is installed and the state set to inactive before getInstance creates the SDK core.
void AppDelegate::StartSdk()
{
    Korrin::Foundation::MainRunLoop::install(mRunLoop.get());
    Application::setApplicationState(Application::kStateInactive);
    KorrinBaseCore::getInstance();
}

void AppDelegate::TellSdkLaunched()
{
    Dictionary options;
    // Only a notification that launched the application adds a key; with neither, the options
    // dictionary is posted empty.
    if (const Platform::Notify::HostPushPayload* push = mLaunchOptions.remoteNotification)
        options.set(Korrin::Foundation::UIApplicationLaunchOptionsRemoteNotificationKey,
            PayloadDictionary(push->entries));
    if (const Platform::Notify::HostLocalNotification* local = mLaunchOptions.localNotification)
        options.set(Korrin::Foundation::UIApplicationLaunchOptionsLocalNotificationKey,
            UserInfoDictionary(*local));
    // Did-finish-launching goes out first, then TellSdk sets the state to active and posts
    // did-become-active.
    NotificationCenter::defaultCenter().post(
        Korrin::Foundation::UIApplicationDidFinishLaunchingNotification, this, options);
    TellSdk(
        Korrin::Foundation::UIApplicationDidBecomeActiveNotification, Application::kStateActive);
}

void AppDelegate::TellSdk(const char* notification, int applicationState)
{
    // The state is set before posting, so it already holds when the notification goes out.
    Application::setApplicationState(static_cast<Application::State>(applicationState));
    NotificationCenter::defaultCenter().post(notification, this);
}

void AppDelegate::StopSdk()
{
    // Will-terminate is posted while the run loop is still installed.
    NotificationCenter::defaultCenter().post(
        Korrin::Foundation::UIApplicationWillTerminateNotification, this);
    Korrin::Foundation::MainRunLoop::uninstall(mRunLoop.get());
}

void AppDelegate::TellSdkPushReceived(const Platform::Notify::HostPushPayload* payload)
{
    const auto lifeCycle = KorrinApplicationLifeCycle::getComponent();
    // Nothing is forwarded without a life-cycle component or a payload.
    if (lifeCycle != nullptr && payload != nullptr)
        lifeCycle->notifyPushNotificationReceivedWithApplication(
            this, PayloadDictionary(payload->entries));
}

void AppDelegate::TellSdkUrlOpened(
    const Platform::Notify::HostUrl* url, const char* sourceApplication, const void* annotation)
{
    // A null URL or source application is passed as an empty string; the annotation is passed
    // unchanged.
    if (const auto lifeCycle = KorrinApplicationLifeCycle::getComponent())
        lifeCycle->notifyApplicationOpenedByUrlWithApplication(this,
            url != nullptr ? url->absoluteString : std::string(),
            sourceApplication != nullptr ? sourceApplication : "", annotation);
}

} // namespace Qorv::Brisel
