/*
 * Runs every HTTP exchange of the component on one thread that owns an HttpLoop. `create`
 * schedules `startWork` on the main queue, and `startWork` starts the thread. `sendRequest` builds
 * a connection and adds it to `m_queue`. It starts the connection right away if `m_runLoop` is
 * set; otherwise `threadStart` starts it once the loop exists. Connections take themselves out
 * through `removeConnection` when they end. `m_lock` is recursive and guards `m_queue`,
 * `m_quitting` and the thread and loop members. `stopWork` posts a stop to the loop and joins the
 * thread, and `threadEnd` cancels whatever is still queued before the loop is dropped.
 */
#include "sdk/KorrinNetworkImpl.h"

#include "platform/os/ThreadName.h"
#include "sdk/KorrinBackgroundNetworkConnection.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkReachability.h"
#include "sdk/KorrinServers.h"
#include "sdk/foundation/MainQueue.h"
#include "sdk/foundation/NotificationCenter.h"
#include "sdk/foundation/Timer.h"

#include <algorithm>
#include <chrono>
#include <future>

using Guard = std::lock_guard<std::recursive_mutex>;
using Korrin::Foundation::NotificationCenter;

namespace {

// The error every connection ends with when the component shuts down, or refuses a request while
// quitting. It has an empty text.
KorrinErrorRef Cancelled()
{
    return KorrinError::errorWithErrorCause(
        nullptr, KORRIN_ERROR_DOMAIN, KorrinError::kCodeCancelled, "");
}

} // namespace

KorrinNetworkImpl::Options KorrinNetworkImpl::defaultOptions()
{
    Options options;
    options.verificationAddresses = KorrinServers::verificationAddresses();
    return options;
}

KorrinNetworkImpl::KorrinNetworkImpl(Options options)
    : m_options(std::move(options))
    , m_reachability(KorrinNetworkReachability::reachabilityForInternetConnection())
{
}

// Built inside a `shared_ptr` because `sendRequest` hands out `weak_from_this()`. The start runs
// later on the main queue through a weak pointer, so a component dropped before then never starts
// a thread.
std::shared_ptr<KorrinNetworkImpl> KorrinNetworkImpl::create(Options options)
{
    std::shared_ptr<KorrinNetworkImpl> network(new KorrinNetworkImpl(std::move(options)));
    std::weak_ptr<KorrinNetworkImpl> weak = network;
    Korrin::Foundation::MainQueue::async([weak] {
        if (const auto self = weak.lock())
            self->startWork();
    });
    return network;
}

KorrinNetworkImpl::~KorrinNetworkImpl()
{
    // Removed first because the observer's lambda captures `this`.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (!m_masterThread.joinable())
        return;
    // The last owner let go on the network thread itself: it cannot wait for
    // its own end, so the thread is stopped and left to finish alone; it
    // touches nothing of this object again and takes the loop with it.
    if (m_loop->IsLoopThread()) {
        // Works on a copy because ending a connection can take it out of `m_queue`.
        for (const auto& connection : std::vector(m_queue))
            connection->failWithError(Cancelled());
        // The flag is shared with the thread's lambda. It makes the thread delete the loop itself
        // and skip `threadEnd`, which would touch this object.
        m_abandoned->store(true);
        m_loop->Stop();
        m_masterThread.detach();
        (void)m_loop.release();
        return;
    }
    stopWork();
}

std::shared_ptr<KorrinNetworkConnectionHandle> KorrinNetworkImpl::sendGetRequest(
    const std::optional<Korrin::Foundation::Url>& url, Callback completion)
{
    return sendRequest(KorrinHttpRequest::requestWithURL(url), std::move(completion), nullptr);
}

std::shared_ptr<KorrinNetworkConnectionHandle> KorrinNetworkImpl::sendPostRequest(
    const std::optional<Korrin::Foundation::Url>& url, Korrin::Foundation::Bytes data,
    Callback completion)
{
    auto request = KorrinHttpRequest::requestWithURL(url);
    request->setMethod(kKorrinHttpMethodPost);
    request->setData(std::move(data));
    return sendRequest(request, std::move(completion), nullptr);
}

std::shared_ptr<KorrinNetworkConnectionHandle> KorrinNetworkImpl::sendDeleteRequest(
    const std::optional<Korrin::Foundation::Url>& url, Callback completion)
{
    auto request = KorrinHttpRequest::requestWithURL(url);
    request->setMethod(kKorrinHttpMethodDelete);
    return sendRequest(request, std::move(completion), nullptr);
}

std::shared_ptr<KorrinNetworkConnectionHandle> KorrinNetworkImpl::sendRequest(
    std::shared_ptr<KorrinHttpRequest> request, Callback completion)
{
    return sendRequest(std::move(request), std::move(completion), nullptr);
}

// A request sent while the component shuts down ends at once as cancelled,
// so that nobody waits for it.
std::shared_ptr<KorrinNetworkConnectionHandle> KorrinNetworkImpl::sendRequest(
    std::shared_ptr<KorrinHttpRequest> request, Callback completion,
    std::shared_ptr<KorrinOperationalTelemetryDispatch> dispatch)
{
    // A null request is replaced by a default one, so the caller always gets a handle back.
    if (request == nullptr)
        request = std::make_shared<KorrinHttpRequest>();
    std::shared_ptr<KorrinNetworkConnection> connection;
    // Requests that run in the background get the background subclass, which keeps running through
    // `cancelForAppSuspend`.
    if (request->runInBackground())
        connection = std::make_shared<KorrinBackgroundNetworkConnection>(
            weak_from_this(), request, std::move(dispatch));
    else
        connection = std::make_shared<KorrinNetworkConnection>(
            weak_from_this(), request, std::move(dispatch));
    connection->setCompletionCallback(std::move(completion));
    const int status = this->status();
    if (status == KORRIN_NETWORK_OK) {
        {
            Guard guard(m_lock);
            // Queuing and reading `m_runLoop` both happen under `m_lock`, which `threadStart` also
            // holds while it publishes the loop and walks the queue. A connection queued before
            // that walk is started by it; one queued after it sees the loop here.
            if (!m_quitting) {
                m_queue.push_back(connection);
                if (Platform::Http::HttpLoop* loop = m_runLoop.load())
                    connection->runOnRunLoop(loop);
                return connection;
            }
        }
        // Fails outside the lock. The connection never started, so its completion runs on this
        // thread.
        connection->failWithError(Cancelled());
        return connection;
    }
    // With no network the request fails at once with `kCodeNoNetwork`, and the status name is in
    // the message.
    connection->failWithError(KorrinError::errorWithErrorCode(KorrinError::kCodeNoNetwork,
        "No network connection, network status %s", stringFromKorrinNetworkStatus(status).c_str()));
    return connection;
}

bool KorrinNetworkImpl::isNetworkWifi()
{
    // Reports false when there is no reachability object.
    return m_reachability != nullptr
        && m_reachability->status() == KorrinNetworkReachability::kReachableViaWiFi;
}

void KorrinNetworkImpl::forceRedetectNetworkStatus()
{
    Guard guard(m_lock);
    detect(true);
}

void KorrinNetworkImpl::removeConnection(const std::shared_ptr<KorrinNetworkConnection>& connection)
{
    Guard guard(m_lock);
    // Removes every entry equal to this connection; an unknown connection leaves the queue
    // unchanged.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), connection), m_queue.end());
}

size_t KorrinNetworkImpl::runningConnectionCount()
{
    Guard guard(m_lock);
    return m_queue.size();
}

// Posts an empty task and returns once the loop has run it, or after 30 seconds. It returns at
// once with no thread, or on the loop's own thread, where waiting could never end. The promise is
// shared so that a task running after a time-out still has one to set.
void KorrinNetworkImpl::waitForNetworkThread()
{
    Platform::Http::HttpLoop* loop = nullptr;
    {
        Guard guard(m_lock);
        loop = m_masterThread.joinable() ? m_loop.get() : nullptr;
    }
    if (loop == nullptr || loop->IsLoopThread())
        return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    loop->Post([done] { done->set_value(); });
    ran.wait_for(std::chrono::seconds(30));
}

// Does nothing when the thread is already running or a shutdown is in progress.
void KorrinNetworkImpl::startWork()
{
    Guard guard(m_lock);
    if (m_masterThread.joinable() || m_quitting)
        return;
    NotificationCenter::defaultCenter().addObserver(this,
        KORRIN_NOTIFICATION_NETWORK_REACHABILITY_CHANGE,
        [this](const Korrin::Foundation::Notification& notification) {
            // Only changes of this component's own reachability object are acted on.
            if (notification.object == m_reachability.get())
                onReachabilityChange();
        });
    m_reachability->startNotifier();
    detect(true);
    m_loop = Platform::Http::HttpLoop::Create(m_options.loopClock);
    Platform::Http::HttpLoop* loop = m_loop.get();
    // The lambda captures the raw loop and the shared abandon flag by value, so after a detach it
    // still knows whether it must free the loop.
    m_masterThread = std::thread([this, loop, abandoned = m_abandoned] {
        threadStart(loop);
        loop->Run();
        if (abandoned->load()) {
            delete loop;
            return;
        }
        threadEnd();
    });
}

// Names the thread, then publishes the loop and starts queued connections under `m_lock`, which
// `sendRequest` pairs with.
void KorrinNetworkImpl::threadStart(Platform::Http::HttpLoop* loop)
{
    Platform::Os::SetCurrentThreadName("KorrinNetwork");
    Guard guard(m_lock);
    m_runLoop.store(loop);
    for (const auto& connection : std::vector(m_queue))
        connection->runOnRunLoop(loop);
}

void KorrinNetworkImpl::threadEnd()
{
    // What still runs (background connections at clean-up, starts that the
    // stop overtook) ends here, on this thread, before the loop goes.
    std::vector<std::shared_ptr<KorrinNetworkConnection>> left;
    {
        Guard guard(m_lock);
        // Copied under the lock and failed outside it, so callbacks run without `m_lock` held.
        left = m_queue;
    }
    for (const auto& connection : left)
        connection->failWithError(Cancelled());
    // Cleared last, after every queued connection has ended on this thread.
    m_runLoop.store(nullptr);
}

// Needs a running thread. It stops pinging and asks each queued connection to cancel for suspend,
// and background ones go on.
void KorrinNetworkImpl::suspend()
{
    Guard guard(m_lock);
    if (!m_masterThread.joinable()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelWarn, this, "Network suspend() called without running masterThread.");
        return;
    }
    stopPing();
    for (const auto& connection : std::vector(m_queue))
        connection->cancelForAppSuspend();
}

void KorrinNetworkImpl::resume()
{
    Guard guard(m_lock);
    detect(true);
}

void KorrinNetworkImpl::stopWork()
{
    // Joining from the loop's own thread would wait forever, so the call is refused with a fatal
    // log.
    if (m_loop != nullptr && m_loop->IsLoopThread()) {
        KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
            "Network cleanup called on the network thread; it cannot wait for itself.");
        return;
    }
    std::thread thread;
    {
        Guard guard(m_lock);
        // Set first so that any request sent during the shutdown ends as cancelled instead of
        // being queued.
        m_quitting = true;
        m_detectionConnection.reset();
        stopPing();
        if (m_masterThread.joinable()) {
            m_reachability->stopNotifier();
            NotificationCenter::defaultCenter().removeObserver(this);
            for (const auto& connection : std::vector(m_queue))
                connection->cancelForAppSuspend();
            Platform::Http::HttpLoop* loop = m_loop.get();
            // The stop is posted so that it runs on the loop's thread, after tasks already queued.
            loop->Post([loop] { loop->Stop(); });
            // The thread is moved out and joined after the lock is released, because `threadEnd`
            // takes `m_lock` and would otherwise block against the join.
            thread.swap(m_masterThread);
        }
    }
    if (thread.joinable())
        thread.join();
    Guard guard(m_lock);
    m_loop.reset();
    m_queue.clear();
    m_status.store(KORRIN_NETWORK_UNKNOWN);
    // Leaves the component stopped with its status unknown, and `startWork` may run again
    // afterwards.
    m_quitting = false;
}
