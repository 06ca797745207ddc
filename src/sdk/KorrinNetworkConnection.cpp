/*
 * Runs one HTTP exchange on a platform loop. runOnRunLoop binds the connection to a loop and posts
 * start, which converts the request and starts the exchange. The loop then calls OnReplyHead,
 * OnReplyData, and OnFinished or OnFailed on this object. Every path ends in finish, which
 * m_finishing limits to one run: it closes the download, sends metrics, calls the completion
 * callback, marks the response completed for wait and removes the connection from its manager.
 */
#include "sdk/KorrinNetworkConnection.h"

#include "sdk/KorrinHttpResponseImpl.h"
#include "sdk/KorrinLog.h"

#include <cstdio>

using Korrin::Foundation::Value;
using Platform::Http::HttpFailure;
using Platform::Http::HttpReplyHead;

namespace {

std::mutex& LoggingIdLock()
{
    static std::mutex lock;
    return lock;
}

int g_NextLoggingId = 100;

// Ids run 100, 101, ... 1000, then 100 again.
std::string NextLoggingId()
{
    std::lock_guard<std::mutex> guard(LoggingIdLock());
    const int id = g_NextLoggingId;
    // After 1000 comes 100, so ids repeat every 901 connections.
    g_NextLoggingId = id >= 1000 ? 100 : id + 1;
    return std::to_string(id);
}

KorrinErrorRef Cancelled()
{
    return KorrinError::errorWithErrorCause(
        nullptr, KORRIN_ERROR_DOMAIN, KorrinError::kCodeCancelled, "");
}

} // namespace

void KorrinNetworkConnection::resetLoggingIds()
{
    std::lock_guard<std::mutex> guard(LoggingIdLock());
    g_NextLoggingId = 100;
}

KorrinNetworkConnection::KorrinNetworkConnection(
    std::weak_ptr<KorrinNetworkConnectionManager> manager,
    std::shared_ptr<KorrinHttpRequest> request,
    std::shared_ptr<KorrinOperationalTelemetryDispatch> otDispatch)
    : m_manager(std::move(manager))
    , m_request(request != nullptr ? std::move(request) : std::make_shared<KorrinHttpRequest>())
    , m_response(std::make_shared<KorrinHttpResponseImpl>())
    , m_otDispatch(std::move(otDispatch))
    , m_loggingId(NextLoggingId())
{
}

KorrinNetworkConnection::~KorrinNetworkConnection()
{
    closeDownload(true);
}

std::string KorrinNetworkConnection::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    const auto& url = m_request->url();
    return std::string("<KorrinNetworkConnection: ") + address
        + ", url: " + (url ? url->absoluteString() : "(null)") + ">";
}

std::shared_ptr<KorrinHttpResponse> KorrinNetworkConnection::response() const
{
    return m_response;
}

KorrinNetworkConnectionCallback KorrinNetworkConnection::headerCallback() const
{
    // The callback getters return copies taken under the lock, and call runs those copies outside
    // it.
    std::lock_guard<std::mutex> guard(m_callbackLock);
    return m_headerCallback;
}

void KorrinNetworkConnection::setHeaderCallback(KorrinNetworkConnectionCallback callback)
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_headerCallback = std::move(callback);
}

KorrinNetworkConnectionCallback KorrinNetworkConnection::progressCallback() const
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    return m_progressCallback;
}

void KorrinNetworkConnection::setProgressCallback(KorrinNetworkConnectionCallback callback)
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_progressCallback = std::move(callback);
}

KorrinNetworkConnectionCallback KorrinNetworkConnection::completionCallback() const
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    return m_completionCallback;
}

void KorrinNetworkConnection::setCompletionCallback(KorrinNetworkConnectionCallback callback)
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_completionCallback = std::move(callback);
}

void KorrinNetworkConnection::call(const KorrinNetworkConnectionCallback& callback)
{
    if (callback)
        callback(shared_from_this());
}

void KorrinNetworkConnection::wait()
{
    std::unique_lock<std::mutex> lock(m_completionLock);
    // The predicate covers spurious wakeups and a finish that happened before the wait began.
    m_completion.wait(lock, [this] { return m_response->isCompleted(); });
}

void KorrinNetworkConnection::cancel()
{
    failWithError(Cancelled());
}

void KorrinNetworkConnection::cancelForAppSuspend()
{
    cancel();
}

bool KorrinNetworkConnection::onLoopThread() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_loop != nullptr && m_loop->IsLoopThread();
}

void KorrinNetworkConnection::runOnRunLoop(Platform::Http::HttpLoop* loop)
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        // A connection binds to a loop at most once, and not after a refusal or once finishing; a
        // null loop is ignored.
        if (m_refused || m_finishing || m_loop != nullptr || loop == nullptr)
            return;
        m_loop = loop;
    }
    std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    // The captured shared pointer keeps the connection alive until start runs on the loop thread.
    loop->Post([self] { self->start(); });
}

// A finished exchange only logs the late error: its loop may be gone by now
// (the network stopped while the caller kept the handle).
void KorrinNetworkConnection::failWithError(KorrinErrorRef error)
{
    Platform::Http::HttpLoop* loop = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        // With no loop, or once finishing, the error is handled on the caller's thread. Setting
        // m_refused stops a later runOnRunLoop from starting the exchange.
        loop = m_finishing ? nullptr : m_loop;
        m_refused = m_refused || loop == nullptr;
    }
    if (loop == nullptr) {
        failure(std::move(error));
    } else if (loop->IsLoopThread()) {
        internalError(std::move(error));
    } else {
        std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
        // Off the loop thread, the error is posted, so internalError and its cancelExchange run on
        // the loop thread.
        loop->Post([self, error] { self->internalError(error); });
    }
}

void KorrinNetworkConnection::start()
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (m_finishing)
            return;
    }
    // self keeps the connection alive through this call, even if finish removes it from its
    // manager.
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    beginStart();
    KorrinLog* log = KorrinLog::getComponent();
    if (log->thresholdLevel() <= KorrinLog::kLevelVerbose)
        log->write(KorrinLog::kLevelVerbose, this, "%s", requestDump().c_str());
    const auto& system = *m_request->systemRequest();
    const std::string scheme = system.url() ? system.url()->scheme() : std::string();
    // Only http and https URLs are sent; any other scheme, or a missing URL, fails with an
    // unsupported-connection error.
    if (scheme != "http" && scheme != "https") {
        internalError(KorrinError::errorWithErrorCode(KorrinError::kCodeUnsupportedConnection,
            "Request %s failed for unsupported connection type %s", description().c_str(),
            scheme.c_str()));
        return;
    }
    Platform::Http::HttpRequestData data;
    data.url = system.url()->absoluteString();
    data.method = system.httpMethod();
    for (const auto& [name, value] : system.allHttpHeaderFields())
        data.headers.emplace_back(name, value.isText() ? value.text() : value.description());
    data.body = system.httpBody();
    data.timeoutSeconds = system.timeoutInterval();
    m_started = true;
    m_startTimestamp = m_loop->NowNanoseconds();
    m_exchange = m_loop->Start(data, this);
    // An exchange id of 0 means the loop could not start it. failure is called directly, since
    // there is nothing to cancel.
    if (m_exchange == 0) {
        failure(KorrinError::errorWithErrorCause(
            nullptr, HttpFailure::kDomain, HttpFailure::kBadUrl, "The request cannot be made"));
        return;
    }
    // The own timer is added only when the request's timeout differs from the system request's.
    // Its callback clears m_timeoutTimer before failing, so finish does not remove a timer that
    // has already fired.
    if (m_request->timeout() != system.timeoutInterval()) {
        std::weak_ptr<KorrinNetworkConnection> weak = self;
        m_timeoutTimer = m_loop->AddTimer(m_request->timeout() + kOwnTimeoutMargin, [weak] {
            if (const auto connection = weak.lock()) {
                connection->m_timeoutTimer = 0;
                connection->internalError(KorrinError::errorWithErrorCode(
                    KorrinError::kCodeTimedOut, "Network request timeout"));
            }
        });
    }
}

void KorrinNetworkConnection::OnReplyHead(const HttpReplyHead& head)
{
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    m_response->setSystemResponse(head);
    if (head.status != 200)
        KorrinLog::getComponent()->write(KorrinLog::kLevelError, this,
            "Request %s is responded with http status %d and url %s", description().c_str(),
            head.status, head.url.c_str());
    const int64_t length = head.expectedLength;
    // A declared length over the limit is refused only when there is no target file. A smaller or
    // negative length passes here and is checked chunk by chunk in OnReplyData.
    if (length > kLargestMemoryBody && m_request->targetFilePath().empty()) {
        internalError(KorrinError::errorWithErrorCode(KorrinError::kCodeReplyTooLarge,
            "Request %s is oversize, please provide a local file path to download it as file",
            description().c_str()));
        return;
    }
    m_response->setDownloadedContentLength(0);
    m_response->resetData(size_t(std::clamp<int64_t>(length, 0, kLargestMemoryBody)));
    call(headerCallback());
    // The file download starts only on status 200, and only if the header callback did not cancel
    // the exchange, which would have cleared m_exchange.
    if (!m_request->targetFilePath().empty() && head.status == 200 && m_exchange != 0)
        startDownload(head);
}

void KorrinNetworkConnection::OnReplyData(const uint8_t* data, size_t size)
{
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    // Without an open file the whole body must stay within kLargestMemoryBody; holding L-10 bytes
    // of a limit L and receiving 20 more fails the exchange.
    if (m_file < 0 && m_response->downloadedContentLength() + int64_t(size) > kLargestMemoryBody) {
        internalError(KorrinError::errorWithErrorCode(KorrinError::kCodeReplyTooLarge,
            "Request %s is oversize, please provide a local file path to download it as file",
            description().c_str()));
        return;
    }
    const size_t buffered = m_response->appendData(data, size);
    // With a file, data collects in the response and is written out once the buffer passes
    // kFileWriteThreshold. A failed write returns without a progress callback.
    if (m_file >= 0 && buffered > kFileWriteThreshold && !writeBufferToFile())
        return;
    call(progressCallback());
}

void KorrinNetworkConnection::OnFinished()
{
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    // The exchange is over, so clearing its id keeps finish's cancelExchange from cancelling it.
    m_exchange = 0;
    if (m_file >= 0 && (!writeBufferToFile() || !moveDownloadIntoPlace()))
        return;
    const int status = m_response->statusCode();
    // Only 200 counts as success. Any other status, including other 2xx codes, fails with that
    // status as the error code in the HTTP error domain.
    if (status == 200) {
        finish();
        return;
    }
    const auto url = m_response->url();
    failure(KorrinError::errorWithErrorCause(nullptr, KORRIN_HTTP_ERROR_DOMAIN, status,
        "Request " + description() + " is responded with http status " + std::to_string(status)
            + " and url " + (url ? url->absoluteString() : "(null)")));
}

void KorrinNetworkConnection::OnFailed(const HttpFailure& failed)
{
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    m_exchange = 0;
    KorrinErrorRef error = KorrinError::errorWithErrorCause(
        nullptr, HttpFailure::kDomain, failed.code, failed.description);
    // A platform timeout is wrapped in a timeout error whose cause is the platform error.
    if (failed.code == HttpFailure::kTimedOut)
        error = KorrinError::errorWithErrorCause(
            error, KorrinError::kCodeTimedOut, "Network request timeout");
    failure(error);
}

void KorrinNetworkConnection::cancelExchange()
{
    if (m_exchange != 0 && m_loop != nullptr)
        m_loop->Cancel(m_exchange);
    m_exchange = 0;
}

void KorrinNetworkConnection::internalError(KorrinErrorRef error)
{
    cancelExchange();
    failure(std::move(error));
}

void KorrinNetworkConnection::failure(KorrinErrorRef error)
{
    KorrinLog* log = KorrinLog::getComponent();
    const std::string text = error != nullptr ? error->description() : "(null)";
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        // Errors that arrive after finishing began are logged at info and dropped, so the response
        // keeps its first outcome.
        if (m_finishing) {
            log->write(KorrinLog::kLevelInfo, this, "Finished connection %s skipped an error %s",
                description().c_str(), text.c_str());
            return;
        }
    }
    log->write(KorrinLog::kLevelWarn, this, "Running connection %s failed for error %s",
        description().c_str(), text.c_str());
    m_response->setError(std::move(error));
    finish();
}

void KorrinNetworkConnection::finish()
{
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (m_finishing)
            return;
        // The flag is set before any other work, so re-entrant calls return at once, such as a
        // completion callback that cancels.
        m_finishing = true;
    }
    const std::shared_ptr<KorrinNetworkConnection> self = shared_from_this();
    if (m_timeoutTimer != 0 && m_loop != nullptr)
        m_loop->RemoveTimer(m_timeoutTimer);
    m_timeoutTimer = 0;
    KorrinLog* log = KorrinLog::getComponent();
    if (log->thresholdLevel() <= KorrinLog::kLevelVerbose)
        log->write(KorrinLog::kLevelVerbose, this, "%s", exchangeDump().c_str());
    // The download is closed and the exchange cancelled before the completion callback runs. The
    // response is marked completed only afterwards, so wait returns after the callback.
    closeDownload(true);
    cancelExchange();
    sendMetrics();
    call(completionCallback());
    {
        std::lock_guard<std::mutex> guard(m_completionLock);
        m_response->setCompleted(true);
    }
    // Notified after the lock is released; wait rechecks isCompleted, so no wakeup is lost.
    m_completion.notify_all();
    afterFinish();
    // Removal comes last, and self keeps the object alive through it if the manager held the last
    // reference.
    if (const auto manager = m_manager.lock())
        manager->removeConnection(self);
}
