// The network status: presumed from the device's reachability at each
// detection, then verified with HEAD requests to the verification
// addresses; while the network looks dead, pings follow at growing
// intervals until one succeeds.
#include "sdk/KorrinNetworkImpl.h"

#include "sdk/KorrinConstants.h"
#include "sdk/KorrinHttpResponse.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkReachability.h"
#include "sdk/foundation/NotificationCenter.h"
#include "sdk/foundation/Timer.h"

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Seconds to wait before each ping while the network looks dead; startPing caps the index at
// kLastPingIndex, so after 5, 10 and 30 s every further ping waits 60 s.
constexpr double kPingIntervals[] = {5, 10, 30, 60};
constexpr int kLastPingIndex = 3;

// Where a detection round stands; verificationFailed chooses its next step from this value.
enum DetectionState {
    kDetectionNone = 0,
    kDetectionReachableFirst = 1,
    kDetectionUnreachableFirst = 2,
    kDetectionReachableSecond = 3,
    kDetectionDead = 4,
};

} // namespace

void KorrinNetworkImpl::detect(bool force)
{
    Guard guard(m_lock);
    if (m_quitting)
        return;
    // A running verification is left alone unless forced. When forced, it is taken out of
    // m_detectionConnection before cancel, so a failure it reports on cancelling no longer matches
    // the current handle and verificationResult ignores it.
    if (m_detectionConnection != nullptr) {
        if (!force)
            return;
        const auto running = m_detectionConnection;
        m_detectionConnection.reset();
        running->cancel();
    }
    // A new round starts again from the first address, so any pending ping is dropped.
    stopPing();
    m_reachability->check();
    // A reachable device presumes OK, but a DEAD status stays until a verification succeeds. An
    // unreachable device only turns UNKNOWN into NONE; any other status stands until verification
    // fails.
    if (m_reachability->status() != KorrinNetworkReachability::kNotReachable) {
        if (status() != KORRIN_NETWORK_DEAD)
            setStatus(KORRIN_NETWORK_OK);
        m_networkDetectionState = kDetectionReachableFirst;
    } else {
        if (status() == KORRIN_NETWORK_UNKNOWN)
            setStatus(KORRIN_NETWORK_NONE);
        m_networkDetectionState = kDetectionUnreachableFirst;
    }
    verify(0, kFirstVerificationTimeout);
}

// Without configured addresses nothing is asked (the servers' module told
// why): the presumed status stands.
void KorrinNetworkImpl::verify(size_t addressIndex, double timeout)
{
    // With one address, a failed first check moves to the second step, which asks nothing here. No
    // connection is left, so the status keeps its presumed value.
    if (addressIndex >= m_options.verificationAddresses.size())
        return;
    auto request = KorrinHttpRequest::requestWithURL(
        Korrin::Foundation::Url::fromString(m_options.verificationAddresses[addressIndex]));
    request->setMethod(kKorrinHttpMethodHead);
    request->setTimeout(timeout);
    // The connection keeps only a weak pointer to this object as its manager.
    auto connection = std::make_shared<KorrinNetworkConnection>(weak_from_this(), request);
    m_detectionConnection = connection;
    std::weak_ptr<KorrinNetworkImpl> weak = weak_from_this();
    connection->setCompletionCallback(
        [weak](const std::shared_ptr<KorrinNetworkConnectionHandle>& handle) {
            // A weak pointer, so a pending verification does not keep the component alive.
            if (const auto self = weak.lock())
                self->verificationResult(handle);
        });
    // The verification goes to the front of the queue. It is started here only while a loop is
    // running.
    m_queue.insert(m_queue.begin(), connection);
    if (Platform::Http::HttpLoop* loop = m_runLoop.load())
        connection->runOnRunLoop(loop);
}

// Success sets OK from any state, even for a handle that is no longer current. Failures are
// ignored while quitting or when the handle was replaced or cancelled by a forced detection.
void KorrinNetworkImpl::verificationResult(
    const std::shared_ptr<KorrinNetworkConnectionHandle>& handle)
{
    Guard guard(m_lock);
    KorrinLog* log = KorrinLog::getComponent();
    const KorrinErrorRef error = handle->response()->error();
    if (error == nullptr) {
        log->write(KorrinLog::kLevelDebug, this, "network verified reachable");
        setStatus(KORRIN_NETWORK_OK);
        m_detectionConnection.reset();
        return;
    }
    if (m_quitting) {
        log->write(KorrinLog::kLevelDebug, this,
            "Network detection ping cancelled at shutdown, ignore it");
        return;
    }
    const KorrinNetworkConnectionHandle* current = m_detectionConnection.get();
    if (current == nullptr || current != handle.get())
        return;
    m_detectionConnection.reset();
    verificationFailed(error);
}

void KorrinNetworkImpl::verificationFailed(const KorrinErrorRef& error)
{
    KorrinLog* log = KorrinLog::getComponent();
    log->write(KorrinLog::kLevelDebug, this,
        "network verified unreachable, ERROR %s for detection state %d",
        error->description().c_str(), m_networkDetectionState);
    // Cancels made by detection are already filtered out above, so a cancelled error that reaches
    // this point is only warned about.
    if (error->domain() == KORRIN_ERROR_DOMAIN && error->code() == KorrinError::kCodeCancelled)
        log->write(KorrinLog::kLevelWarn, this,
            "Network detection verification connection get cancelled for unknown reason");
    // If the first address fails after a reachable start, the second is tried with 30 s. If the
    // device started unreachable, the status becomes NONE. If both addresses fail, the status
    // becomes DEAD and pings start. When a ping fails, the wait grows: 5, 10, 30, 60, 60 s.
    switch (m_networkDetectionState) {
    case kDetectionReachableFirst:
        m_networkDetectionState = kDetectionReachableSecond;
        verify(1, kVerificationTimeout);
        break;
    case kDetectionUnreachableFirst:
        setStatus(KORRIN_NETWORK_NONE);
        break;
    case kDetectionReachableSecond:
        m_networkDetectionState = kDetectionDead;
        if (status() != KORRIN_NETWORK_DEAD) {
            setStatus(KORRIN_NETWORK_DEAD);
            // The index resets only on entering DEAD. A redetection while already DEAD keeps the
            // longer interval it had reached.
            m_pingIndex = 0;
        }
        startPing();
        break;
    case kDetectionDead:
        ++m_pingIndex;
        startPing();
        break;
    default:
        break;
    }
}

void KorrinNetworkImpl::startPing()
{
    m_pingIndex = std::min(m_pingIndex, kLastPingIndex);
    std::weak_ptr<KorrinNetworkImpl> weak = weak_from_this();
    // The new timer replaces m_timer, which stopPing invalidates.
    m_timer = Korrin::Foundation::Timer::scheduledTimer(kPingIntervals[m_pingIndex], false, [weak] {
        if (const auto self = weak.lock())
            self->pingFired();
    });
}

void KorrinNetworkImpl::stopPing()
{
    if (m_timer != nullptr)
        m_timer->invalidate();
    m_timer.reset();
}

// A ping asks the first address with the 30 s timeout. The state stays Dead, so a failure advances
// the ping index.
void KorrinNetworkImpl::pingFired()
{
    Guard guard(m_lock);
    stopPing();
    verify(0, kVerificationTimeout);
}

// Every call is logged, even without a change. The notification is posted only when the value
// actually changes, with this object as the KorrinNetwork sender.
void KorrinNetworkImpl::setStatus(int status)
{
    const int old = m_status.load();
    KorrinLog::getComponent()->write(KorrinLog::kLevelInfo, this, "Status change %s -> %s",
        stringFromKorrinNetworkStatus(old).c_str(), stringFromKorrinNetworkStatus(status).c_str());
    if (old == status)
        return;
    m_status.store(status);
    Korrin::Foundation::NotificationCenter::defaultCenter().post(
        KORRIN_NOTIFICATION_NETWORK_STATUS_CHANGE, static_cast<const KorrinNetwork*>(this));
}

// A reachability change always forces a fresh detection, cancelling any verification still
// running.
void KorrinNetworkImpl::onReachabilityChange()
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this, "Network reachability changed!");
    Guard guard(m_lock);
    detect(true);
}
