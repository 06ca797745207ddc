#pragma once
// The re-engagement reminders: seven local notifications scheduled whenever
// the player leaves the game (1, 2, 4, 7, 10, 14 and 28 days later, ids 0 to
// 6, texts from the string packs) and every scheduled local notification
// cancelled whenever the player comes back. The application module owns it
// and binds it to the framework's notification module. Main thread only.

#include "core/stdc/DateTime.h"

#include <cstdint>

namespace Qorv::Brisel {
class INotification;
}

namespace Qorv::VantryDavivov {

class LocalNotificationManager {
public:
    static constexpr int kCount = 7;
    static const int32_t LOCAL_NOTIFICATION_TRIGGER_HOURS[kCount];
    static const uint32_t LOCAL_NOTIFICATION_STRINGS[kCount];

    // Binds the notification service (null: none) and, when it supports
    // local notifications, cancels every scheduled one.
    void Init(Brisel::INotification* service);
    void Shutdown() { mService = nullptr; }
    // The player left: schedules the seven reminders from now.
    void OnLifeCycleFocusLost();
    // The player is back: cancels every scheduled local notification.
    void OnLifeCycleFocusGained();
    // Schedules the reminders counted from `now` (local time). Nothing without
    // a service that supports local notifications or without string packs; a
    // reminder whose text is missing is skipped.
    void SetupLNs(const StdC::DateTime& now);

    Brisel::INotification* service() const { return mService; }

private:
    bool Supported() const;

    Brisel::INotification* mService = nullptr;
};

} // namespace Qorv::VantryDavivov
