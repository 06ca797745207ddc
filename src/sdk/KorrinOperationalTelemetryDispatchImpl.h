#pragma once
// The operational-telemetry component: one queue per supported event type
// (network metrics, service-platform payloads), each bounded by its maximum
// count: when a new event finds its queue full, the oldest half of the
// maximum is purged first. Listeners are warned (after every event) while a
// queue holds three quarters of its maximum or more. Not persisted.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"
#include "sdk/KorrinOperationalTelemetryDispatch.h"

#include <map>
#include <mutex>

class KorrinOperationalTelemetryDispatchImpl final : public KorrinComponent,
                                                     public KorrinOperationalTelemetryDispatch,
                                                     public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.operationaltelemetrydispatch";
    static constexpr int kDefaultMaxEventCount = 100;

    void logEvent(const std::string& eventType,
        const Korrin::Foundation::Dictionary& eventDictionary) override;
    std::optional<std::vector<KorrinOperationalTelemetryEvent>> getEvents(
        const std::string& eventType) override;
    void setMaxEventCount(const std::string& eventType, int count) override;
    int getMaxEventCount(const std::string& eventType) override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OTDispatch"; }
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;

private:
    using Queue = std::vector<KorrinOperationalTelemetryEvent>;

    // The queue of a supported type; null for any other.
    Queue* queueFor(const std::string& eventType);
    bool canLogEvent(const std::string& eventType);
    void trimEventQueue(const std::string& eventType);
    void purgeOldestEvent(Queue& queue);
    void updateEventThresholdListeners();

    std::recursive_mutex m_lock;
    Queue m_networkMetrics;
    Queue m_networkPayloads;
    std::map<std::string, int> m_maxEventQueueSize {
        {EVENTTYPE_NETWORK_METRICS, kDefaultMaxEventCount},
        {EVENTTYPE_TRACKING_TESSARO_PAYLOADS, kDefaultMaxEventCount},
    };
};
