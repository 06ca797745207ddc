/*
 * Wires the notification module into the shell: a factory registered under "Notification" builds
 * the platform subclass, Init subscribes the module to five delegate message ids, Shutdown
 * unsubscribes them, and HandleMessage turns each message into one call on every listener. For
 * queued platform objects it reads the delegate's queue head, calls the listeners, then drops the
 * head, so one message consumes one queued object.
 */
#include "shell/framework/notification/Notification.h"

#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

// Init and Shutdown walk this same list, so every handler added is also removed.
constexpr unsigned kIds[] = {MessageId::kRawLocalNotification, MessageId::kRawRemoteNotification,
    MessageId::kRawPushTokenRegistered, MessageId::kRawPushRegistrationFailed,
    MessageId::kRawUrlOpened};

// Matches the parametrized factory type; the system and user data are unused.
Module* AllocNotificationModule(Allocator::ICoreAllocator* allocator, ISystem*, void*)
{
    return Notification::Create(allocator);
}

} // namespace

void* NotificationSettings::AsInterface(uint32_t id)
{
    // The settings answer with themselves to their base id and to the reference-counted id; the
    // iOS settings add their own id and fall back to this check.
    return id == kBaseInterfaceId || id == kRefCountedInterfaceId ? this : nullptr;
}

void* IOSNotificationSettings::AsInterface(uint32_t id)
{
    return id == kInterfaceId ? this : NotificationSettings::AsInterface(id);
}

Notification* Notification::Create(Allocator::ICoreAllocator* allocator)
{
    return CoreNew<NotificationIos>(allocator, "QorvMCore::NotificationIos");
}

void RegisterNotificationModule()
{
    ModuleRegistry::AddEntry("Notification",
        ModuleRegistryEntry(AllocNotificationModule, Notification::kTypeId, 0, "Notification",
            "push notification manager", ModuleRegistryEntry::kOnDemand, nullptr));
}

int Notification::Init(
    ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // Must run first, because it stores mDispatcher from the system, and the loop below uses it.
    ParametrizedModule::Init(system, info, allocator);
    mListeners.SetAllocator(allocator);
    for (unsigned id : kIds)
        mDispatcher->AddHandler(static_cast<Messaging::IHandler*>(this), id, false, 0);
    return 0;
}

int Notification::Shutdown()
{
    // Handlers come off before the base Shutdown clears mDispatcher; a module whose dispatcher was
    // never set skips this step.
    if (mDispatcher) {
        for (unsigned id : kIds)
            mDispatcher->RemoveHandler(
                static_cast<Messaging::IHandler*>(this), id, Messaging::Server::kAnyPriority);
    }
    return ParametrizedModule::Shutdown();
}

void Notification::AddNotificationListener(INotificationListener* listener)
{
    if (listener == nullptr)
        return;
    // The new listener is added first, and then it alone receives the pending push and local
    // notifications from launch.
    mListeners.AddListener(listener);
    NotifyPendingOsPushNotification(listener);
    NotifyPendingOsLocalNotification(listener);
}

bool Notification::HandleMessage(unsigned id, void* payload)
{
    // This is the same INotification address that the pending-notification calls pass, so
    // listeners can compare senders.
    void* sender = static_cast<INotification*>(this);
    const auto* message = static_cast<const MessageNotification*>(payload);
    switch (id) {
    case MessageId::kRawLocalNotification: {
        LocalNotificationInfo info;
        GetOsLocalNotificationData(info);
        Dispatch([&](INotificationListener* l) { l->OnReceiveLocalNotification(sender, info); });
        UpdateOsLocalNotificationData();
        break;
    }
    case MessageId::kRawRemoteNotification: {
        PushNotificationInfo info;
        // The queue head supplies mRawData; the message text, when present, replaces mData.
        GetOsNotificationData(info);
        if (message)
            info.mData = message->GetText();
        Dispatch([&](INotificationListener* l) { l->OnReceivePushNotification(sender, info); });
        UpdateOsNotificationData();
        break;
    }
    case MessageId::kRawPushTokenRegistered: {
        PushNotificationrRegistrationSuccessInfo info;
        if (message) {
            info.mDeviceToken = message->GetText();
            info.mRawDeviceToken = message->mDeviceToken;
        }
        Dispatch([&](INotificationListener* l) { l->OnRegisteredPushNotification(sender, info); });
        break;
    }
    case MessageId::kRawPushRegistrationFailed: {
        PushNotificationrRegistrationErrorInfo info;
        if (message) {
            info.mDescription = message->GetText();
            info.mErrorCode = message->mErrorCode;
        }
        Dispatch(
            [&](INotificationListener* l) { l->OnFailedToRegisterPushNotification(sender, info); });
        break;
    }
    case MessageId::kRawUrlOpened: {
        OpenUrlNotificationInfo info;
        GetOpenUrlData(info);
        if (message)
            info.mUrl = message->GetText();
        Dispatch([&](INotificationListener* l) { l->OnOpenUrlNotification(sender, info); });
        UpdateOpenUrlData();
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace Qorv::Brisel
