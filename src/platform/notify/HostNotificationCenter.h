#pragma once
// The host's stand-in for the phone's notification services: local
// notifications scheduled in memory (in scheduling order), and the
// remote-notification registration, which a desktop never completes. Main
// thread only.

#include "platform/notify/HostNotification.h"

#include <list>

namespace Platform::Notify {

class HostNotificationCenter {
public:
    // Platform remote-notification type bits.
    static constexpr unsigned kRemoteBadge = 1;
    static constexpr unsigned kRemoteSound = 2;
    static constexpr unsigned kRemoteAlert = 4;

    static HostNotificationCenter& Shared();

    // Keeps a copy; returns it.
    const HostLocalNotification& Schedule(const HostLocalNotification& notification);
    const std::list<HostLocalNotification>& Scheduled() const { return mScheduled; }
    // False when `notification` is not one of the scheduled ones.
    bool Cancel(const HostLocalNotification* notification);
    void CancelAll() { mScheduled.clear(); }

    // Records the types asked for; no push service answers on this host.
    void RegisterForRemoteNotifications(unsigned types) { mRemoteTypes = types; }
    void UnregisterForRemoteNotifications() { mRemoteTypes = 0; }
    // The types registered for (what the application asked, not what a service granted).
    unsigned RegisteredRemoteTypes() const { return mRemoteTypes; }
    // The types the platform enabled: none here.
    unsigned EnabledRemoteTypes() const { return 0; }

private:
    std::list<HostLocalNotification> mScheduled;
    unsigned mRemoteTypes = 0;
};

} // namespace Platform::Notify
