#pragma once
// The notification module's interface (module type 1900), its listeners and
// the records they receive, and the notification settings.

#include "core/stdc/DateTime.h"
#include "shell/framework/module/IModule.h"

#include <cstdint>
#include <map>
#include <string>

namespace Qorv::Brisel {

struct LocalNotificationInfo {
    std::string mBody; // alert text
    std::string mAction; // alert action text
    std::string mSoundName;
    int mBadgeNumber = 0;
};

struct PushNotificationInfo {
    std::string mData; // the payload printed as text
    const void* mRawData = nullptr; // the platform payload
};

struct PushNotificationrRegistrationSuccessInfo {
    std::string mDeviceToken; // upper-case hexadecimal
    const void* mRawDeviceToken = nullptr;
};

struct PushNotificationrRegistrationErrorInfo {
    std::string mDescription;
    int mErrorCode = 0;
};

struct OpenUrlNotificationInfo {
    std::string mUrl; // percent escapes decoded
    const void* mRawUrl = nullptr;
};

class INotificationListener {
public:
    virtual ~INotificationListener() = default;
    // `sender` identifies the notification module.
    virtual void OnReceivePushNotification(void* sender, const PushNotificationInfo& info) = 0;
    virtual void OnPendingPushNotification(void* sender, const PushNotificationInfo& info) = 0;
    virtual void OnReceiveLocalNotification(void* sender, const LocalNotificationInfo& info) = 0;
    virtual void OnPendingLocalNotification(void* sender, const LocalNotificationInfo& info) = 0;
    virtual void OnRegisteredPushNotification(
        void* sender, const PushNotificationrRegistrationSuccessInfo& info)
        = 0;
    virtual void OnFailedToRegisterPushNotification(
        void* sender, const PushNotificationrRegistrationErrorInfo& info)
        = 0;
    virtual void OnOpenUrlNotification(void* sender, const OpenUrlNotificationInfo& info) = 0;
};

// Settings of the notification module; the object lives inside it, so its
// reference counting does nothing.
class NotificationSettings {
public:
    static constexpr uint32_t kBaseInterfaceId = 0x0D095C58;
    static constexpr uint32_t kRefCountedInterfaceId = 0xEE3F516E;

    virtual int AddRef() { return 0; }
    virtual int Release() { return 0; }
    virtual ~NotificationSettings() = default;
    virtual void* AsInterface(uint32_t id);
};

class IOSNotificationSettings : public NotificationSettings {
public:
    static constexpr uint32_t kInterfaceId = 0x0D095C68;
    // Bits of mNotificationTypes.
    static constexpr uint32_t kAlert = 1;
    static constexpr uint32_t kBadge = 2;
    static constexpr uint32_t kSound = 4;

    void* AsInterface(uint32_t id) override;

    uint32_t mNotificationTypes = 0;
};

class INotification : public IModule {
public:
    using ScheduledMap = std::map<uint32_t, LocalNotificationInfo>;

    virtual NotificationSettings* GetNotificationSettings() = 0;
    virtual void RegisterApplicationForNotifications() = 0;
    virtual void UnregisterApplicationForNotifications() = 0;
    // Hands the new listener the notifications that launched the application.
    virtual void AddNotificationListener(INotificationListener* listener) = 0;
    virtual void RemoveNotificationListener(INotificationListener* listener) = 0;
    virtual bool IsLocalNotificationSupported() = 0;
    virtual bool IsPushNotificationEnabled() = 0;
    // Under a fresh id.
    virtual bool ScheduleLocalNotification(
        const LocalNotificationInfo& info, const StdC::DateTime& when)
        = 0;
    // False when the id is already scheduled.
    virtual bool ScheduleLocalNotification(
        const LocalNotificationInfo& info, const StdC::DateTime& when, uint32_t id)
        = 0;
    // Adds (id, record) for each scheduled notification; an id present keeps its record.
    virtual bool GetAllScheduledLocalNotifications(ScheduledMap& notifications) = 0;
    virtual bool CancelLocalNotification(uint32_t id) = 0;
    virtual void CancelAllLocalNotifications() = 0;
    virtual int GetApplicationBadgeNumber() = 0;
    virtual void SetApplicationBadgeNumber(int number) = 0;
};

} // namespace Qorv::Brisel
