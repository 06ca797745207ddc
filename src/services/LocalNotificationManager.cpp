/*
 * Schedules the reminders through the bound notification service and cancels them again: Init and
 * focus gain cancel every scheduled local notification, and focus loss schedules one reminder per
 * table entry from the local time now. Reminder i fires LOCAL_NOTIFICATION_TRIGGER_HOURS[i] hours
 * later, with the text found under LOCAL_NOTIFICATION_STRINGS[i] and notification id i, so the two
 * tables must stay in step.
 */
#include "services/LocalNotificationManager.h"

#include "core/stdc/StringConversion.h"
#include "files/localization/LocalizationManager.h"
#include "shell/framework/notification/INotification.h"

#include <string>

namespace Qorv::VantryDavivov {

// Hours from the moment the player leaves, one per reminder: 24 is one day and 672 is 28 days (28
// × 24).
const int32_t LocalNotificationManager::LOCAL_NOTIFICATION_TRIGGER_HOURS[kCount]
    = {24, 48, 96, 168, 240, 336, 672};

// Ids of "STR_LOCAL_NOTIFICATION_24h", "_2d", "_4d", "_7d", "_10d", "_14d" and "_28d".
const uint32_t LocalNotificationManager::LOCAL_NOTIFICATION_STRINGS[kCount]
    = {0x238CC1D0, 0x3ECD3E6B, 0x689799ED, 0x43BACA2E, 0x4C10F6A6, 0x287C33A2, 0x868FC2F7};

namespace {

// Narrows a UTF-16 string to UTF-8; a length of zero or less (an empty or unconvertible text)
// gives "".
std::string Utf8(const char16_t* text)
{
    // This call, with no buffer and capacity 0, is used only to get the converted length.
    const int length = StdC::Strlcpy(static_cast<char*>(nullptr), text, 0, size_t(-1));
    if (length <= 0)
        return std::string();
    std::string narrow(size_t(length), '\0');
    // The capacity is one more than the length, leaving room for the terminating null that
    // std::string keeps after its last byte.
    StdC::Strlcpy(narrow.data(), text, narrow.size() + 1, size_t(-1));
    return narrow;
}

} // namespace

bool LocalNotificationManager::Supported() const
{
    return mService != nullptr && mService->IsLocalNotificationSupported();
}

void LocalNotificationManager::Init(Brisel::INotification* service)
{
    // Binding replaces any earlier service, and cancelling here clears whatever was scheduled
    // before.
    mService = service;
    if (Supported())
        mService->CancelAllLocalNotifications();
}

void LocalNotificationManager::OnLifeCycleFocusLost()
{
    StdC::DateTime now;
    // The reminders are counted from the current local time.
    now.Set(StdC::kTimeFrameLocal, true);
    SetupLNs(now);
}

void LocalNotificationManager::OnLifeCycleFocusGained()
{
    if (Supported())
        mService->CancelAllLocalNotifications();
}

void LocalNotificationManager::SetupLNs(const StdC::DateTime& now)
{
    Localization::LocalizationManager* strings = Localization::LocalizationManager::GetInstance();
    // Both are checked before anything is scheduled, so no reminder is scheduled without a
    // supporting service and string packs.
    if (!Supported() || strings == nullptr)
        return;
    for (int i = 0; i < kCount; ++i) {
        // Each reminder starts again from `now`, so the offsets do not add up: i = 2 adds 96 hours
        // to now, not to the previous reminder.
        StdC::DateTime when = now;
        when.AddTime(StdC::kParameterHour, LOCAL_NOTIFICATION_TRIGGER_HOURS[i]);
        const char16_t* text = strings->GetString(LOCAL_NOTIFICATION_STRINGS[i]);
        // A skipped reminder leaves its id unused; the others keep ids equal to their table index.
        if (text == nullptr)
            continue;
        Brisel::LocalNotificationInfo info;
        info.mBody = Utf8(text);
        // Every reminder sets the badge to 1, not a running count.
        info.mBadgeNumber = 1;
        mService->ScheduleLocalNotification(info, when, uint32_t(i));
    }
}

} // namespace Qorv::VantryDavivov
