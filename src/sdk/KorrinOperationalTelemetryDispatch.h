#pragma once
// Where the SDK's records about its own operation go: bounded in-memory
// queues by event type, taken whole by a consumer. The HTTP connection hands
// one network-metrics record per exchange to the dispatch it was given, else
// to the registered component. Any thread.

#include "sdk/foundation/Dictionary.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr char EVENTTYPE_NETWORK_METRICS[] = "com.qorv.korrin.network";
inline constexpr char EVENTTYPE_TRACKING_TESSARO_PAYLOADS[]
    = "com.qorv.korrin.trackingimpl.tessaro";
inline constexpr char NOTIFICATION_OT_EVENT_THRESHOLD_WARNING[]
    = "korrin.notification.ot.eventthresholdwarning";
inline constexpr char NOTIFICATION_OT_EVENT_TYPE_KEY[] = "eventType";

struct KorrinOperationalTelemetryEvent {
    std::string eventType;
    Korrin::Foundation::Dictionary eventDictionary;
    Korrin::Foundation::Date loggedTime;

    // "KorrinOperationalTelemetryEvent(<type>)-(<time>) > <dictionary>"
    std::string description() const;
};

class KorrinOperationalTelemetryDispatch {
public:
    virtual ~KorrinOperationalTelemetryDispatch() = default;

    // The registered component (no state check); null without one.
    static std::shared_ptr<KorrinOperationalTelemetryDispatch> getComponent();

    virtual void logEvent(
        const std::string& eventType, const Korrin::Foundation::Dictionary& eventDictionary)
        = 0;
    // The type's events, oldest first, handed out once (the queue is left
    // empty); nothing for an unsupported type.
    virtual std::optional<std::vector<KorrinOperationalTelemetryEvent>> getEvents(
        const std::string& eventType)
        = 0;
    // A negative count keeps every event, 0 none.
    virtual void setMaxEventCount(const std::string& eventType, int count) = 0;
    // 100 when the type has no count of its own.
    virtual int getMaxEventCount(const std::string& eventType) = 0;
};
