#pragma once
// The notification module (type 1900): turns the application delegate's
// notification and URL messages into listener calls (dropping each queued
// platform object after its message), hands every new listener the
// notifications that launched the application, and, on the platform
// subclass, schedules, lists and cancels local notifications by id, keeps
// the icon badge and registers for remote notifications. Main thread only.

#include "core/random/RandomLinearCongruential.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/notification/INotification.h"

namespace Platform::Notify {
struct HostLocalNotification;
}

namespace Qorv::Brisel {

class Notification : public ParametrizedModule<INotification>, public Messaging::IHandler {
public:
    static constexpr int kTypeId = 1900;

    // The platform's module; null when memory ran out.
    static Notification* Create(Allocator::ICoreAllocator* allocator);

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool HandleMessage(unsigned id, void* payload) override;
    void AddNotificationListener(INotificationListener* listener) override;
    void RemoveNotificationListener(INotificationListener* listener) override
    {
        mListeners.RemoveListener(listener);
    }
    int GetApplicationBadgeNumber() override { return -1; }
    void SetApplicationBadgeNumber(int) override { }

    // Platform hooks over the delegate's queues and the launch properties.
    virtual bool GetOsNotificationData(PushNotificationInfo& info) = 0;
    virtual void UpdateOsNotificationData() = 0;
    virtual bool GetOsLocalNotificationData(LocalNotificationInfo& info) = 0;
    virtual void UpdateOsLocalNotificationData() = 0;
    virtual void NotifyPendingOsPushNotification(INotificationListener* listener) = 0;
    virtual void NotifyPendingOsLocalNotification(INotificationListener* listener) = 0;
    virtual bool GetOpenUrlData(OpenUrlNotificationInfo& info) = 0;
    virtual void UpdateOpenUrlData() = 0;

protected:
    template <typename Call> void Dispatch(Call call) { mListeners.Notify(call); }

    ListenerVector<INotificationListener> mListeners;
};

class NotificationIos : public Notification {
public:
    NotificationSettings* GetNotificationSettings() override { return &mSettings; }
    void RegisterApplicationForNotifications() override;
    void UnregisterApplicationForNotifications() override;
    bool IsLocalNotificationSupported() override { return true; }
    bool IsPushNotificationEnabled() override;
    bool ScheduleLocalNotification(
        const LocalNotificationInfo& info, const StdC::DateTime& when) override;
    bool ScheduleLocalNotification(
        const LocalNotificationInfo& info, const StdC::DateTime& when, uint32_t id) override;
    bool GetAllScheduledLocalNotifications(ScheduledMap& notifications) override;
    bool CancelLocalNotification(uint32_t id) override;
    void CancelAllLocalNotifications() override;
    int GetApplicationBadgeNumber() override;
    void SetApplicationBadgeNumber(int number) override;

    bool GetOsNotificationData(PushNotificationInfo& info) override;
    void UpdateOsNotificationData() override;
    bool GetOsLocalNotificationData(LocalNotificationInfo& info) override;
    void UpdateOsLocalNotificationData() override;
    void NotifyPendingOsPushNotification(INotificationListener* listener) override;
    void NotifyPendingOsLocalNotification(INotificationListener* listener) override;
    bool GetOpenUrlData(OpenUrlNotificationInfo& info) override;
    void UpdateOpenUrlData() override;
    bool GetPendingOsLocalNotificationData(LocalNotificationInfo& info);

private:
    IOSNotificationSettings mSettings;
    StdC::RandomLinearCongruential mIdDraw; // seeded from the clock at first use
};

// The scheduled platform notification whose user info "notificationId" is
// `id`, or null.
const Platform::Notify::HostLocalNotification* GetNativeNotification(uint32_t id);

// Registers "Notification" (type 1900, made on request).
void RegisterNotificationModule();

} // namespace Qorv::Brisel
