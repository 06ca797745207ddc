#pragma once
// The host's stand-ins for the phone's notification objects: a local
// notification (texts, badge, fire time and a user-info table of numbers),
// a received push payload and an opened URL. Linux delivers none of these by
// itself; tests and scripts make them, and the notification centre keeps the
// scheduled ones.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// One entry of a push payload: a text, an integer or nested entries.
struct HostPayloadEntry {
    enum Kind { kText, kInteger, kEntries };
    std::string key;
    Kind kind = kText;
    std::string text;
    int64_t integer = 0;
    std::vector<HostPayloadEntry> entries;
};

struct HostPushPayload {
    std::string description; // the payload printed as text
    std::vector<HostPayloadEntry> entries;
};

struct HostUrl {
    std::string absoluteString; // with percent escapes
};

} // namespace Platform::Notify
