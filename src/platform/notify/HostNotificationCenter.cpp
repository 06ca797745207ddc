/*
 * Holds one process-wide centre, made on first use by Shared, whose scheduled notifications live
 * in a std::list.
 */
#include "platform/notify/HostNotificationCenter.h"

namespace Platform::Notify {

HostNotificationCenter& HostNotificationCenter::Shared()
{
    static HostNotificationCenter center;
    return center;
}

const HostLocalNotification& HostNotificationCenter::Schedule(
    const HostLocalNotification& notification)
{
    mScheduled.push_back(notification);
    // The reference stays valid until that element is cancelled, because a std::list never moves
    // its elements.
    return mScheduled.back();
}

bool HostNotificationCenter::Cancel(const HostLocalNotification* notification)
{
    for (auto at = mScheduled.begin(); at != mScheduled.end(); ++at) {
        // Matching is by address, so an equal copy of a scheduled notification is not found.
        if (&*at == notification) {
            mScheduled.erase(at);
            return true;
        }
    }
    return false;
}

} // namespace Platform::Notify
