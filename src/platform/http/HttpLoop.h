#pragma once
// The host's HTTP service: a loop owned by one thread that runs HTTP
// exchanges and one-shot timers. Exchanges, timers and their callbacks live
// on the loop's thread; other threads only post work to it and stop it.
// Timers run on the loop's clock: the host's monotonic clock, or a clock
// the caller moves (tests), which the loop then reads every few
// milliseconds. Exchanges use the host's real time for their own time-out.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Os {
class IFrameClock;
}

namespace Platform::Http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestData {
    std::string url;
    std::string method = "GET";
    HeaderList headers;
    std::vector<uint8_t> body;
    // Whole seconds or fractions; 0 or less means none.
    double timeoutSeconds = 60;
};

// The final reply's head (redirections and interim replies are not shown).
struct HttpReplyHead {
    int status = 0;
    std::string url; // where the reply came from, after redirections
    HeaderList headers;
    int64_t expectedLength = -1; // -1 when the reply announces none
};

// A failure of the exchange itself (no reply, or a reply cut short). The
// codes follow the usual URL-loading numbers.
struct HttpFailure {
    enum Code {
        kUnknown = -1,
        kCancelled = -999,
        kBadUrl = -1000,
        kTimedOut = -1001,
        kUnsupportedUrl = -1002,
        kCannotFindHost = -1003,
        kCannotConnect = -1004,
        kConnectionLost = -1005,
        kTooManyRedirects = -1007,
        kBadServerResponse = -1011,
        kSecureConnectionFailed = -1200,
    };
    static constexpr char kDomain[] = "UrlLoading";

    int code = kUnknown;
    std::string description;
};

// Told about one exchange, on the loop's thread, in this order: the head,
// any number of data pieces, then exactly one of finished or failed. None
// of them after the exchange was cancelled.
class IHttpExchangeDelegate {
public:
    virtual ~IHttpExchangeDelegate() = default;
    virtual void OnReplyHead(const HttpReplyHead& head) = 0;
    virtual void OnReplyData(const uint8_t* data, size_t size) = 0;
    virtual void OnFinished() = 0;
    virtual void OnFailed(const HttpFailure& failure) = 0;
};

class HttpLoop {
public:
    using ExchangeId = uint64_t;
    using TimerId = uint64_t;

    // The host's loop (libcurl); `clock` (not owned, may be null for the
    // host's monotonic clock) drives the timers.
    static std::unique_ptr<HttpLoop> Create(Platform::Os::IFrameClock* clock);
    virtual ~HttpLoop() = default;

    // Loop thread. The delegate must stay valid until it was told the end or
    // the exchange was cancelled. 0 when the exchange cannot be made (the
    // delegate is then told nothing).
    virtual ExchangeId Start(const HttpRequestData& request, IHttpExchangeDelegate* delegate) = 0;
    // Loop thread, also from inside a delegate call; unknown ids are ignored.
    virtual void Cancel(ExchangeId id) = 0;
    // Loop thread: a one-shot timer `seconds` from now on the loop's clock.
    virtual TimerId AddTimer(double seconds, std::function<void()> callback) = 0;
    virtual void RemoveTimer(TimerId id) = 0;
    virtual uint64_t NowNanoseconds() const = 0;
    virtual bool IsLoopThread() const = 0;

    // Any thread: the work runs on the loop's thread in posting order, after
    // the timers that are due by the time it is taken.
    virtual void Post(std::function<void()> work) = 0;
    // Any thread: Run returns after its current pass. Work posted and not yet
    // run is dropped with the loop.
    virtual void Stop() = 0;
    // Runs passes on the calling thread, which becomes the loop's thread,
    // until Stop.
    virtual void Run() = 0;
};

} // namespace Platform::Http
