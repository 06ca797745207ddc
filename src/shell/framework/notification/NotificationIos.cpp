// The platform notification module over the host's notification centre and
// the application delegate's queues.
#include "shell/framework/notification/Notification.h"

#include "platform/notify/HostNotificationCenter.h"
#include "platform/os/LocalTime.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/SystemProperties.h"

namespace Qorv::Brisel {

namespace {

using Platform::Notify::HostLocalNotification;
using Platform::Notify::HostNotificationCenter;

// Key in each scheduled notification's user info that holds the module's id; scheduling writes it
// and every lookup reads it.
constexpr const char* kNotificationIdKey = "notificationId";

// A null notification leaves info untouched, so callers get default fields.
void FillInfo(const HostLocalNotification* notification, LocalNotificationInfo& info)
{
    if (notification == nullptr)
        return;
    info.mBody = notification->alertBody;
    info.mAction = notification->alertAction;
    info.mSoundName = notification->soundName;
    info.mBadgeNumber = notification->badgeNumber;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Counting from March puts the leap day at the end of the year, so January and February belong
    // to the previous such year. For example, 1970-01-01 gives year 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080, and 4*146097+135080-719468 = 0.
    year -= month <= 2;
    // For negative years this rounds toward negative infinity, so each 400-year era holds 146097
    // days.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The fields of `when` read as a date and time in the host's time zone.
int64_t FireTimeSeconds(const StdC::DateTime& when)
{
    using namespace StdC;
    const int64_t local
        = DaysFromCivil(when.GetParameter(kParameterYear), when.GetParameter(kParameterMonth),
              when.GetParameter(kParameterDayOfMonth))
            * 86400
        + when.GetParameter(kParameterHour) * 3600 + when.GetParameter(kParameterMinute) * 60
        + when.GetParameter(kParameterSecond);
    // The field sum counts the wall-clock time as if it were UTC. Subtracting the host's offset
    // for that moment gives epoch seconds; for example, with an offset of 3600, a local 10:00
    // becomes 09:00 UTC.
    return local - Platform::Os::LocalTimeOffsetSeconds(local);
}

IAppDelegate* Delegate()
{
    return PlatformApplication::Shared().GetDelegate();
}

} // namespace

const HostLocalNotification* GetNativeNotification(uint32_t id)
{
    // A linear scan where the first match wins; notifications without user info are skipped.
    for (const HostLocalNotification& scheduled : HostNotificationCenter::Shared().Scheduled()) {
        const auto found = scheduled.userInfo.find(kNotificationIdKey);
        if (scheduled.hasUserInfo && found != scheduled.userInfo.end() && found->second == id)
            return &scheduled;
    }
    return nullptr;
}

void NotificationIos::RegisterApplicationForNotifications()
{
    // Each settings bit maps to the matching remote type; with no bits set, the host is asked to
    // register with types 0.
    unsigned types = 0;
    if (mSettings.mNotificationTypes & IOSNotificationSettings::kAlert)
        types |= HostNotificationCenter::kRemoteAlert;
    if (mSettings.mNotificationTypes & IOSNotificationSettings::kBadge)
        types |= HostNotificationCenter::kRemoteBadge;
    if (mSettings.mNotificationTypes & IOSNotificationSettings::kSound)
        types |= HostNotificationCenter::kRemoteSound;
    HostNotificationCenter::Shared().RegisterForRemoteNotifications(types);
}

void NotificationIos::UnregisterApplicationForNotifications()
{
    HostNotificationCenter::Shared().UnregisterForRemoteNotifications();
}

bool NotificationIos::IsPushNotificationEnabled()
{
    return HostNotificationCenter::Shared().EnabledRemoteTypes() != 0;
}

bool NotificationIos::ScheduleLocalNotification(
    const LocalNotificationInfo& info, const StdC::DateTime& when)
{
    uint32_t id = 0;
    // Draws an id below 2^31 and redraws while a scheduled notification already carries it, so the
    // three-argument overload's duplicate check finds nothing.
    do
        id = uint32_t(mIdDraw.RandomDoubleUniform() * 2147483648.0);
    while (GetNativeNotification(id) != nullptr);
    ScheduleLocalNotification(info, when, id);
    return true;
}

bool NotificationIos::ScheduleLocalNotification(
    const LocalNotificationInfo& info, const StdC::DateTime& when, uint32_t id)
{
    // An id that is already taken is refused without touching the host.
    if (!IsLocalNotificationSupported() || GetNativeNotification(id) != nullptr)
        return false;
    HostLocalNotification notification;
    notification.alertBody = info.mBody;
    notification.alertAction = info.mAction;
    notification.soundName = info.mSoundName;
    notification.badgeNumber = info.mBadgeNumber;
    // The fire time is in epoch seconds, computed by reading the fields of when as host local
    // time.
    notification.fireTimeSeconds = FireTimeSeconds(when);
    notification.userInfo[kNotificationIdKey] = id;
    HostNotificationCenter::Shared().Schedule(notification);
    return true;
}

bool NotificationIos::GetAllScheduledLocalNotifications(ScheduledMap& notifications)
{
    for (const HostLocalNotification& scheduled : HostNotificationCenter::Shared().Scheduled()) {
        const auto found = scheduled.userInfo.find(kNotificationIdKey);
        if (!scheduled.hasUserInfo || found == scheduled.userInfo.end())
            continue;
        LocalNotificationInfo info;
        // The record is filled from the first scheduled notification carrying this id, and emplace
        // leaves an id already in the map unchanged.
        FillInfo(GetNativeNotification(found->second), info);
        notifications.emplace(found->second, info);
    }
    return true;
}

bool NotificationIos::CancelLocalNotification(uint32_t id)
{
    // An unknown id hands Cancel a null pointer, and the result is whatever the host returns for
    // that.
    return HostNotificationCenter::Shared().Cancel(GetNativeNotification(id));
}

void NotificationIos::CancelAllLocalNotifications()
{
    HostNotificationCenter::Shared().CancelAll();
}

int NotificationIos::GetApplicationBadgeNumber()
{
    return PlatformApplication::Shared().GetApplicationIconBadgeNumber();
}

void NotificationIos::SetApplicationBadgeNumber(int number)
{
    PlatformApplication::Shared().SetApplicationIconBadgeNumber(number);
}

bool NotificationIos::GetOsLocalNotificationData(LocalNotificationInfo& info)
{
    IAppDelegate* delegate = Delegate();
    // Only the head of the delegate's local queue is read; HandleMessage pops it after the
    // listeners have run.
    const void* head = delegate ? delegate->getHeadLocalNotificationData() : nullptr;
    FillInfo(static_cast<const HostLocalNotification*>(head), info);
    return head != nullptr;
}

void NotificationIos::UpdateOsLocalNotificationData()
{
    if (IAppDelegate* delegate = Delegate())
        delegate->popLocalNotificationData();
}

bool NotificationIos::GetOsNotificationData(PushNotificationInfo& info)
{
    IAppDelegate* delegate = Delegate();
    // Only the raw pointer is set here; the text comes from the message in HandleMessage.
    info.mRawData = delegate ? delegate->getHeadPushNotificationData() : nullptr;
    return info.mRawData != nullptr;
}

void NotificationIos::UpdateOsNotificationData()
{
    if (IAppDelegate* delegate = Delegate())
        delegate->popPushNotificationData();
}

bool NotificationIos::GetOpenUrlData(OpenUrlNotificationInfo& info)
{
    IAppDelegate* delegate = Delegate();
    // Likewise, only the raw URL is set here; the decoded text comes from the message.
    info.mRawUrl = delegate ? delegate->getHeadOpenUrlData() : nullptr;
    return info.mRawUrl != nullptr;
}

void NotificationIos::UpdateOpenUrlData()
{
    if (IAppDelegate* delegate = Delegate())
        delegate->popOpenUrlData();
}

void NotificationIos::NotifyPendingOsPushNotification(INotificationListener* listener)
{
    // Reads the launch properties, not the delegate queue, and sends nothing unless the launch
    // push count is positive.
    if (mSystem == nullptr || mSystem->GetPropertyAsInt(kPropertyPushNotificationCount) <= 0)
        return;
    PushNotificationInfo info;
    info.mData = mSystem->GetPropertyAsString(kPropertyPushNotificationData);
    info.mRawData = mSystem->GetPropertyAsPointer(kPropertyPushNotificationRawDataPointer);
    listener->OnPendingPushNotification(static_cast<INotification*>(this), info);
}

bool NotificationIos::GetPendingOsLocalNotificationData(LocalNotificationInfo& info)
{
    // The launch code stores the object's address; it is read back as a
    // pointer, never narrowed to a 32-bit integer.
    const void* raw = mSystem->GetPropertyAsPointer(kPropertyLocalNotificationRawDataPointer);
    FillInfo(static_cast<const HostLocalNotification*>(raw), info);
    return raw != nullptr;
}

void NotificationIos::NotifyPendingOsLocalNotification(INotificationListener* listener)
{
    // This mSystem check is what lets GetPendingOsLocalNotificationData dereference it without
    // checking.
    if (mSystem == nullptr || mSystem->GetPropertyAsInt(kPropertyLocalNotificationCount) <= 0)
        return;
    LocalNotificationInfo info;
    // When the stored pointer is null, the listener still gets a record with default fields.
    GetPendingOsLocalNotificationData(info);
    listener->OnPendingLocalNotification(static_cast<INotification*>(this), info);
}

} // namespace Qorv::Brisel
