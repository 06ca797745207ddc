/*
 * Runs HTTP exchanges and timers on one thread around a libcurl multi handle. Start configures one
 * easy handle per exchange and keeps it in m_exchanges. Run loops: transfer, collect finished
 * exchanges, run work posted from other threads, fire timers, then poll until curl's timeout, a
 * timer deadline or a wakeup. Delegates are called from inside that loop. While curl is
 * transferring, m_transferring makes Start and Cancel only mark exchanges, and the loop adds or
 * removes them afterwards. Post and Stop go through a lock or an atomic and wake the poll.
 */
#include "platform/http/CurlHttpLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Http {

namespace {

// More redirects than this fail the exchange with kTooManyRedirects.
constexpr long kMostRedirections = 16;
// Longest poll when curl has no timeout of its own.
constexpr int kIdleWaitMilliseconds = 1000;
// How often a loop on a moved clock looks at it.
constexpr int kMovedClockWaitMilliseconds = 5;

// curl_global_init runs once per process through a function-local static, whose initialisation C++
// runs only once even across threads.
void InitialiseOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Maps libcurl result codes onto HttpFailure codes; any code not listed becomes kUnknown.
int FailureCode(CURLcode result)
{
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::kTimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFailure::kUnsupportedUrl;
    case CURLE_URL_MALFORMAT:
        return HttpFailure::kBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::kCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::kCannotConnect;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::kTooManyRedirects;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return HttpFailure::kConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return HttpFailure::kBadServerResponse;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpFailure::kSecureConnectionFailed;
    default:
        return HttpFailure::kUnknown;
    }
}

} // namespace

// A null clock makes the loop use its own host clock.
std::unique_ptr<HttpLoop> HttpLoop::Create(Platform::Os::IFrameClock* clock)
{
    return std::make_unique<CurlHttpLoop>(clock);
}

// m_movedClock records that an outside clock was given; WaitMilliseconds then caps its waits at a
// few milliseconds instead of sleeping until a timer's deadline.
CurlHttpLoop::CurlHttpLoop(Platform::Os::IFrameClock* clock)
    : m_clock(clock != nullptr ? clock : &m_hostClock)
    , m_movedClock(clock != nullptr)
{
    InitialiseOnce();
    // curl_multi_init may return null. Start then returns 0, Run returns at once, and Post and
    // Stop skip the wakeup.
    m_multi = curl_multi_init();
}

// Detaches and frees every easy handle before cleaning up the multi handle itself; no delegate is
// told.
CurlHttpLoop::~CurlHttpLoop()
{
    for (auto& entry : m_exchanges)
        Release(*entry.second);
    m_exchanges.clear();
    if (m_multi != nullptr)
        curl_multi_cleanup(m_multi);
}

uint64_t CurlHttpLoop::NowNanoseconds() const
{
    return m_clock->NowNanoseconds();
}

// m_thread is set by Run, so before Run no thread counts as the loop thread.
bool CurlHttpLoop::IsLoopThread() const
{
    return m_thread.load() == std::this_thread::get_id();
}

// Returns 0 without a multi handle, a delegate or a usable easy handle. Otherwise it returns a
// fresh id from the counter shared with timers, so ids start at 1. During a transfer the exchange
// is only stored, and the loop adds it to curl afterwards.
HttpLoop::ExchangeId CurlHttpLoop::Start(
    const HttpRequestData& request, IHttpExchangeDelegate* delegate)
{
    if (m_multi == nullptr || delegate == nullptr)
        return 0;
    auto exchange = std::make_unique<Exchange>();
    exchange->id = ++m_lastId;
    exchange->delegate = delegate;
    exchange->easy = curl_easy_init();
    if (exchange->easy == nullptr || !Configure(*exchange, request)) {
        Release(*exchange);
        return 0;
    }
    const ExchangeId id = exchange->id;
    m_exchanges[id] = std::move(exchange);
    if (!m_transferring)
        AddWaiting();
    return id;
}

// The returned result reflects only whether curl accepted the URL.
bool CurlHttpLoop::Configure(Exchange& exchange, const HttpRequestData& request)
{
    CURL* easy = exchange.easy;
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    // Restricts both the first request and any redirect to http and https.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirections);
    // NOSIGNAL stops curl from using signals for timeouts, as use from threads other than the main
    // one requires.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An empty encoding string makes curl offer every encoding it supports and decode the body
    // itself.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (request.timeoutSeconds > 0) {
        // Seconds become whole milliseconds, rounded up and capped at 1e12. For example, 2.5 s
        // gives 2500 ms and 0.0004 s gives 1 ms.
        const double milliseconds = std::min(request.timeoutSeconds * 1000.0, 1e12);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::ceil(milliseconds)));
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlHttpLoop::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpLoop::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    // The same Exchange pointer reaches the header and write callbacks and is read back through
    // CURLINFO_PRIVATE when the transfer ends. The Exchange must therefore stay at this address,
    // which its unique_ptr in m_exchanges ensures.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &exchange);

    const bool hasBody = !request.body.empty();
    // HEAD neither sends nor reads a body, and a GET without a body is a plain GET. Every other
    // case, including a GET with a body, goes through the POST path, with CUSTOMREQUEST naming the
    // method unless it is POST.
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method == "GET" && !hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // COPYPOSTFIELDS copies the body into curl, so the request need not outlive Start. A
        // bodiless POST sends a body of size 0.
        if (hasBody || request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                hasBody ? reinterpret_cast<const char*>(request.body.data()) : "");
        }
    }
    // No "100 Continue" round trip before a body.
    exchange.headers = curl_slist_append(exchange.headers, "Expect:");
    // Names containing ':' or line breaks, and values containing line breaks, are skipped so that
    // one entry cannot inject further header lines. An empty value uses curl's "Name;" form, which
    // sends the header with nothing after the colon.
    for (const auto& [name, value] : request.headers) {
        if (name.find_first_of(":\r\n") != std::string::npos
            || value.find_first_of("\r\n") != std::string::npos)
            continue;
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        exchange.headers = curl_slist_append(exchange.headers, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange.headers);
    return ok;
}

// Hands every stored exchange that is neither added nor cancelled to the multi handle. It is
// called only outside transfers.
void CurlHttpLoop::AddWaiting()
{
    for (auto& entry : m_exchanges) {
        Exchange& exchange = *entry.second;
        if (exchange.added || exchange.cancelled)
            continue;
        exchange.added = curl_multi_add_handle(m_multi, exchange.easy) == CURLM_OK;
        if (!exchange.added)
            exchange.cancelled = true; // dropped without a word, as Start failing would be
    }
}

// Unknown ids are ignored. During a transfer the exchange is only marked: the callbacks then
// return 0 to make curl abort it, and Transfer removes it afterwards.
void CurlHttpLoop::Cancel(ExchangeId id)
{
    const auto found = m_exchanges.find(id);
    if (found == m_exchanges.end())
        return;
    found->second->cancelled = true;
    if (!m_transferring)
        RemoveCancelled();
}

// Detaches the easy handle from the multi handle if it was added, then frees it and the header
// list. Both are nulled, so a second call does nothing.
void CurlHttpLoop::Release(Exchange& exchange)
{
    if (exchange.easy != nullptr) {
        if (exchange.added)
            curl_multi_remove_handle(m_multi, exchange.easy);
        curl_easy_cleanup(exchange.easy);
        exchange.easy = nullptr;
    }
    if (exchange.headers != nullptr)
        curl_slist_free_all(exchange.headers);
    exchange.headers = nullptr;
}

// Releases and erases every marked exchange; no delegate hears of a cancellation.
void CurlHttpLoop::RemoveCancelled()
{
    for (auto it = m_exchanges.begin(); it != m_exchanges.end();) {
        if (it->second->cancelled) {
            Release(*it->second);
            it = m_exchanges.erase(it);
        } else {
            ++it;
        }
    }
}

// Without a parsed head, only curl's status code is passed. Either way, the effective URL after
// redirects replaces the head's url.
void CurlHttpLoop::DeliverHead(Exchange& exchange, const HttpReplyHead* parsed)
{
    HttpReplyHead head;
    if (parsed != nullptr) {
        head = *parsed;
    } else {
        long status = 0;
        curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &status);
        head.status = int(status);
    }
    char* url = nullptr;
    if (curl_easy_getinfo(exchange.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        head.url = url;
    exchange.headDelivered = true;
    exchange.delegate->OnReplyHead(head);
}

// Feeds each header line to the parser, and the first complete head it yields goes to the delegate
// once. Returning anything but the full length makes curl abort, which is how a cancel stops the
// transfer, even one made by the delegate inside OnReplyHead.
size_t CurlHttpLoop::OnHeader(char* data, size_t size, size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    if (exchange.cancelled)
        return 0;
    const std::optional<HttpReplyHead> head = exchange.parser.AddLine(std::string(data, length));
    if (head && !exchange.headDelivered)
        DeliverHead(exchange, &*head);
    return exchange.cancelled ? 0 : length;
}

// Body data arriving before any head first delivers a head built from curl's status, so the
// delegate hears OnReplyHead before its first OnReplyData.
size_t CurlHttpLoop::OnWrite(char* data, size_t size, size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    const size_t length = size * count;
    if (!exchange.cancelled && !exchange.headDelivered)
        DeliverHead(exchange, nullptr);
    if (exchange.cancelled)
        return 0;
    exchange.delegate->OnReplyData(reinterpret_cast<const uint8_t*>(data), length);
    return exchange.cancelled ? 0 : length;
}

// m_transferring spans only curl_multi_perform, so Start and Cancel calls from callbacks defer
// their work. Marked exchanges are dropped before finished ones are collected, and those cancelled
// during collection are dropped again. Exchanges started in the meantime are then added to curl.
void CurlHttpLoop::Transfer()
{
    m_transferring = true;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    m_transferring = false;
    RemoveCancelled();
    CollectFinished();
    RemoveCancelled();
    AddWaiting();
}

// A late head is delivered while cancelling only marks; then the exchange
// leaves the map before its delegate hears the end, so that the delegate may
// start others or cancel this one without effect.
void CurlHttpLoop::CollectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        Exchange* done = nullptr;
        // Skips messages other than DONE, and handles whose exchange has already left the map.
        if (message->msg != CURLMSG_DONE
            || curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done) != CURLE_OK
            || done == nullptr || m_exchanges.count(done->id) == 0)
            continue;
        const CURLcode result = message->data.result;
        // Delivering the head counts as a transfer, so a Start or Cancel made from OnReplyHead
        // only marks.
        m_transferring = true;
        // A successful exchange that got no header or body still delivers its head before
        // OnFinished.
        if (result == CURLE_OK && !done->cancelled && !done->headDelivered)
            DeliverHead(*done, nullptr);
        m_transferring = false;
        std::unique_ptr<Exchange> exchange = std::move(m_exchanges[done->id]);
        m_exchanges.erase(done->id);
        // A cancelled exchange gets no end call.
        IHttpExchangeDelegate* delegate = exchange->cancelled ? nullptr : exchange->delegate;
        Release(*exchange);
        exchange.reset();
        if (delegate == nullptr)
            continue;
        if (result == CURLE_OK) {
            delegate->OnFinished();
            continue;
        }
        HttpFailure failure;
        failure.code = FailureCode(result);
        failure.description = curl_easy_strerror(result);
        delegate->OnFailed(failure);
    }
}

// Clamps the delay to 0..1e18 ns, so a negative delay is due on the next pass. For example, 0.25 s
// is due 250000000 ns after now. Timers fire only from Run's loop.
HttpLoop::TimerId CurlHttpLoop::AddTimer(double seconds, std::function<void()> callback)
{
    const double nanoseconds = std::clamp(seconds * 1e9, 0.0, 1e18);
    Timer timer;
    timer.deadline = NowNanoseconds() + uint64_t(nanoseconds);
    timer.callback = std::move(callback);
    const TimerId id = ++m_lastId;
    m_timers[id] = std::move(timer);
    return id;
}

void CurlHttpLoop::RemoveTimer(TimerId id)
{
    m_timers.erase(id);
}

// Gathers the due ids first, then erases each timer before calling it, so a callback may add or
// remove timers. A timer removed by an earlier callback is skipped, and one added already due
// waits for the next pass.
void CurlHttpLoop::FireDueTimers()
{
    const uint64_t now = NowNanoseconds();
    std::vector<TimerId> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.deadline <= now)
            due.push_back(id);
    }
    for (TimerId id : due) {
        const auto found = m_timers.find(id);
        if (found == m_timers.end())
            continue;
        std::function<void()> callback = std::move(found->second.callback);
        m_timers.erase(found);
        callback();
    }
}

// Empty work is dropped. The lock guards only the queue, and curl_multi_wakeup interrupts a poll
// in progress so that the work runs promptly.
void CurlHttpLoop::Post(std::function<void()> work)
{
    if (!work)
        return;
    {
        std::lock_guard<std::mutex> guard(m_postLock);
        m_posted.push_back(std::move(work));
    }
    if (m_multi != nullptr)
        curl_multi_wakeup(m_multi);
}

// The clock is read after the work was taken, so a timer due by the time
// some work was posted fires before that work runs.
void CurlHttpLoop::RunPosted()
{
    // Takes the whole queue under the lock and runs it outside the lock, so work may post more
    // work, which runs on a later pass. Once Stop is seen, the remaining taken items are dropped.
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> guard(m_postLock);
        work.swap(m_posted);
    }
    FireDueTimers();
    for (auto& item : work) {
        if (m_stopped.load())
            return;
        item();
    }
}

// Only sets the flag and wakes the poll. Run leaves at its next check, and work still queued is
// not run.
void CurlHttpLoop::Stop()
{
    m_stopped.store(true);
    if (m_multi != nullptr)
        curl_multi_wakeup(m_multi);
}

// Waits the shortest of curl's timeout, 1000 ms, and the time to the earliest timer rounded up to
// whole milliseconds. For example, if curl wants 300 ms and a timer is due in 1.2 ms, the wait is
// 2 ms. With an outside clock and any timer set, the wait is at most 5 ms instead.
int CurlHttpLoop::WaitMilliseconds()
{
    long wanted = -1;
    curl_multi_timeout(m_multi, &wanted);
    int wait = kIdleWaitMilliseconds;
    if (wanted >= 0)
        wait = int(std::min<long>(wanted, wait));
    if (m_timers.empty())
        return wait;
    if (m_movedClock)
        return std::min(wait, kMovedClockWaitMilliseconds);
    uint64_t next = UINT64_MAX;
    for (const auto& entry : m_timers)
        next = std::min(next, entry.second.deadline);
    const uint64_t now = NowNanoseconds();
    const uint64_t left = next > now ? (next - now + 999999) / 1000000 : 0;
    return int(std::min<uint64_t>(left, uint64_t(wait)));
}

// Records the calling thread as the loop thread, then runs until Stop. Each pass transfers, runs
// posted work, fires timers, and polls for socket activity, a wakeup or the computed wait.
void CurlHttpLoop::Run()
{
    m_thread.store(std::this_thread::get_id());
    if (m_multi == nullptr)
        return;
    while (!m_stopped.load()) {
        Transfer();
        RunPosted();
        // Fires timers again after the posted work, which may have added due timers or taken time.
        FireDueTimers();
        if (m_stopped.load())
            break;
        curl_multi_poll(m_multi, nullptr, 0, WaitMilliseconds(), nullptr);
    }
}

} // namespace Platform::Http
