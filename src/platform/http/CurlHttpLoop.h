#pragma once
// The host's HTTP loop over libcurl's multi interface: one multi handle, its
// easy handles and the timers, all touched only by the loop's thread; posted
// work crosses over under a lock and wakes the loop. libcurl forbids adding
// or removing handles inside its own callbacks, so exchanges started or
// cancelled there are added or removed once the transfer step is over.

#include "platform/http/HttpLoop.h"
#include "platform/http/HttpReplyHeadParser.h"
#include "platform/os/FrameClock.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace Platform::Http {

class CurlHttpLoop final : public HttpLoop {
public:
    explicit CurlHttpLoop(Platform::Os::IFrameClock* clock);
    ~CurlHttpLoop() override;
    CurlHttpLoop(const CurlHttpLoop&) = delete;
    CurlHttpLoop& operator=(const CurlHttpLoop&) = delete;

    ExchangeId Start(const HttpRequestData& request, IHttpExchangeDelegate* delegate) override;
    void Cancel(ExchangeId id) override;
    TimerId AddTimer(double seconds, std::function<void()> callback) override;
    void RemoveTimer(TimerId id) override;
    uint64_t NowNanoseconds() const override;
    bool IsLoopThread() const override;
    void Post(std::function<void()> work) override;
    void Stop() override;
    void Run() override;

private:
    struct Exchange {
        ExchangeId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        IHttpExchangeDelegate* delegate = nullptr;
        HttpReplyHeadParser parser {true};
        bool headDelivered = false;
        bool cancelled = false;
        bool added = false;
    };
    struct Timer {
        uint64_t deadline = 0;
        std::function<void()> callback;
    };

    static size_t OnHeader(char* data, size_t size, size_t count, void* context);
    static size_t OnWrite(char* data, size_t size, size_t count, void* context);
    bool Configure(Exchange& exchange, const HttpRequestData& request);
    static void DeliverHead(Exchange& exchange, const HttpReplyHead* head);
    void Transfer();
    void CollectFinished();
    void Release(Exchange& exchange);
    void RemoveCancelled();
    void AddWaiting();
    void RunPosted();
    void FireDueTimers();
    int WaitMilliseconds();

    Platform::Os::IFrameClock* m_clock;
    Platform::Os::MonotonicFrameClock m_hostClock;
    const bool m_movedClock;
    CURLM* m_multi = nullptr;
    std::map<ExchangeId, std::unique_ptr<Exchange>> m_exchanges;
    std::map<TimerId, Timer> m_timers;
    uint64_t m_lastId = 0;
    bool m_transferring = false;

    std::mutex m_postLock;
    std::deque<std::function<void()>> m_posted;
    std::atomic<bool> m_stopped {false};
    std::atomic<std::thread::id> m_thread {std::thread::id()};
};

} // namespace Platform::Http
