/*
 * Keeps one in-memory queue for each of two supported event types, each bounded by a maximum count
 * per type. logEvent checks its input, stamps the event, trims the oldest half-maximum when the
 * queue is full, appends the event if there is room, then warns listeners about any queue near its
 * bound. getEvents hands a queue over whole, and setMaxEventCount stores a count and trims at
 * once. The helpers each take the recursive lock, so callers that already hold it can call them.
 * The lifecycle hooks only log.
 */
#include "sdk/KorrinOperationalTelemetryDispatchImpl.h"

#include "sdk/KorrinLog.h"
#include "sdk/foundation/NotificationCenter.h"

using Korrin::Foundation::Dictionary;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

void Log(const KorrinLogSource* source, int level, const char* message, const std::string& type)
{
    KorrinLog::getComponent()->write(level, source, message, type.c_str());
}

} // namespace

KorrinOperationalTelemetryDispatchImpl::Queue* KorrinOperationalTelemetryDispatchImpl::queueFor(
    const std::string& eventType)
{
    // Only these two types have queues; callers log any other type as unsupported.
    if (eventType == EVENTTYPE_NETWORK_METRICS)
        return &m_networkMetrics;
    if (eventType == EVENTTYPE_TRACKING_TESSARO_PAYLOADS)
        return &m_networkPayloads;
    return nullptr;
}

void KorrinOperationalTelemetryDispatchImpl::logEvent(
    const std::string& eventType, const Dictionary& eventDictionary)
{
    KorrinLog* log = KorrinLog::getComponent();
    if (eventType.empty()) {
        log->write(KorrinLog::kLevelError, this, "logEvent called with nil or empty eventType.");
        return;
    }
    if (eventDictionary.empty()) {
        log->write(
            KorrinLog::kLevelError, this, "logEvent called with nil or empty eventDictionary.");
        return;
    }
    KorrinOperationalTelemetryEvent event {
        eventType, eventDictionary, Korrin::Foundation::Date::now()};
    {
        Guard guard(m_lock);
        Queue* queue = queueFor(eventType);
        if (queue == nullptr) {
            Log(this, KorrinLog::kLevelError, "logEvent, unsupported OT eventType, %s.", eventType);
        } else {
            // A full queue is trimmed and then checked again. With a maximum of 100 and 100
            // events, 50 are purged and the event is appended, giving 51; with a maximum of 0 the
            // trim clears the queue and nothing is added.
            if (!canLogEvent(eventType))
                trimEventQueue(eventType);
            if (canLogEvent(eventType))
                queue->push_back(std::move(event));
        }
    }
    // Runs after the lock is released, so observers are notified without it held.
    updateEventThresholdListeners();
}

bool KorrinOperationalTelemetryDispatchImpl::canLogEvent(const std::string& eventType)
{
    const int most = getMaxEventCount(eventType);
    Guard guard(m_lock);
    const Queue* queue = queueFor(eventType);
    if (queue == nullptr) {
        Log(this, KorrinLog::kLevelError, "canLogEvent, unsupported OT eventType, %s.", eventType);
        return false;
    }
    // A maximum of 0 gives no room, a negative one no limit, otherwise the size must be below the
    // maximum.
    return most != 0 && (most < 0 || queue->size() < size_t(most));
}

void KorrinOperationalTelemetryDispatchImpl::trimEventQueue(const std::string& eventType)
{
    const int most = getMaxEventCount(eventType);
    Guard guard(m_lock);
    Queue* queue = queueFor(eventType);
    if (queue == nullptr) {
        Log(this, KorrinLog::kLevelError, "trimEventQueue, unsupported OT eventType, %s.",
            eventType);
        return;
    }
    if (most < 0 || queue->empty() || queue->size() < size_t(most))
        return;
    if (most == 0) {
        queue->clear();
        return;
    }
    KorrinLog::getComponent()->write(KorrinLog::kLevelInfo, this,
        "trimEventQueues, queue threshold surprassed, purging (%d) older events", most / 2);
    // Half the maximum is purged, e.g. 5 of 10.
    for (int i = 0; i < most / 2; ++i)
        purgeOldestEvent(*queue);
}

void KorrinOperationalTelemetryDispatchImpl::purgeOldestEvent(Queue& queue)
{
    Guard guard(m_lock);
    if (queue.empty()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelDebug, this, "purgeOldestEvent called with empty event array.");
        return;
    }
    // Linear scan for the earliest stamp; among equal stamps the first one wins.
    auto oldest = queue.begin();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->loggedTime.seconds < oldest->loggedTime.seconds)
            oldest = it;
    }
    queue.erase(oldest);
}

std::optional<std::vector<KorrinOperationalTelemetryEvent>>
KorrinOperationalTelemetryDispatchImpl::getEvents(const std::string& eventType)
{
    Guard guard(m_lock);
    Queue* queue = queueFor(eventType);
    if (queue == nullptr)
        return std::nullopt;
    // Swapping leaves the stored queue empty and hands out the events in insertion order.
    Queue events;
    events.swap(*queue);
    return events;
}

void KorrinOperationalTelemetryDispatchImpl::setMaxEventCount(
    const std::string& eventType, int count)
{
    if (eventType.empty()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelError, this, "setMaxEventCount called with nil or empty eventType.");
        return;
    }
    {
        Guard guard(m_lock);
        // A count is stored for any non-empty type, including unsupported ones; the trim that
        // follows then logs the type as unsupported.
        m_maxEventQueueSize[eventType] = count;
    }
    trimEventQueue(eventType);
}

int KorrinOperationalTelemetryDispatchImpl::getMaxEventCount(const std::string& eventType)
{
    if (eventType.empty()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelError, this, "setMaxEventCount called with nil or empty eventType.");
        // An empty type gets the default count.
        return kDefaultMaxEventCount;
    }
    Guard guard(m_lock);
    const auto found = m_maxEventQueueSize.find(eventType);
    return found != m_maxEventQueueSize.end() ? found->second : kDefaultMaxEventCount;
}

void KorrinOperationalTelemetryDispatchImpl::updateEventThresholdListeners()
{
    // Both queues are checked on every logged event. With a maximum of 100, a warning is posted
    // for a type each time while it holds 75 or more; a maximum of 0 or less never warns.
    for (const char* type : {EVENTTYPE_NETWORK_METRICS, EVENTTYPE_TRACKING_TESSARO_PAYLOADS}) {
        const int most = getMaxEventCount(type);
        size_t size = 0;
        {
            Guard guard(m_lock);
            size = queueFor(type)->size();
        }
        if (most <= 0 || size < size_t(double(most) * 0.75))
            continue;
        Korrin::Foundation::NotificationCenter::defaultCenter().post(
            NOTIFICATION_OT_EVENT_THRESHOLD_WARNING, nullptr,
            Dictionary {{NOTIFICATION_OT_EVENT_TYPE_KEY, type}});
        KorrinLog::getComponent()->write(KorrinLog::kLevelVerbose, this,
            "updateEventThresholdListeners, notifying listeners event queue is approaching "
            "threshold.");
    }
}

// The lifecycle hooks only log; nothing is saved or restored.
void KorrinOperationalTelemetryDispatchImpl::restore()
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this, "restore");
}

void KorrinOperationalTelemetryDispatchImpl::suspend()
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this, "suspend");
}

void KorrinOperationalTelemetryDispatchImpl::resume()
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this, "resume");
}

void KorrinOperationalTelemetryDispatchImpl::cleanup()
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this, "cleanup");
}
