#pragma once
// The host's stand-ins for the phone's notification objects: a local
// notification (texts, badge, fire time and a user-info table of numbers),
// a received push payload and an opened URL. Linux delivers none of these by
// itself; tests and scripts make them, and the notification centre keeps the
// scheduled ones.

#include <cstdint>
#include <map>
#include <string>

namespace Platform::Notify {

struct HostLocalNotification {
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int badgeNumber = 0;
    int64_t fireTimeSeconds = 0; // since 1970-01-01 UTC
    bool hasUserInfo = true;
    std::map<std::string, uint32_t> userInfo;
};

struct HostPushPayload {
    std::string description; // the payload printed as text
};

struct HostUrl {
    std::string absoluteString; // with percent escapes
};

} // namespace Platform::Notify
