#pragma once
// One HTTP exchange of the network component, run on the network thread's
// HTTP loop: fills the response, streams bodies of downloads to a unique
// temporary file renamed into place, caps bodies kept in memory at 1 MiB
// (counted as they arrive, so a reply without a length cannot slip past),
// runs its own time-out when the request's differs from the host request's,
// writes request and exchange dumps to the log at the verbose level, and
// hands one network-metrics record to the operational telemetry at its end.
// Every step after the start runs on the network thread; cancelling from
// another thread is handed over to it. A connection refused before it
// started finishes on the sending thread.

#include "platform/http/HttpLoop.h"
#include "sdk/KorrinLogSource.h"
#include "sdk/KorrinNetworkConnectionHandle.h"

#include <condition_variable>
#include <mutex>

class KorrinHttpResponseImpl;
class KorrinNetworkConnection;
class KorrinOperationalTelemetryDispatch;

// The component that keeps running connections; told when one ends.
class KorrinNetworkConnectionManager {
public:
    virtual ~KorrinNetworkConnectionManager() = default;
    virtual void removeConnection(const std::shared_ptr<KorrinNetworkConnection>& connection) = 0;
};

class KorrinNetworkConnection : public KorrinNetworkConnectionHandle,
                                public Platform::Http::IHttpExchangeDelegate,
                                public KorrinLogSource,
                                public std::enable_shared_from_this<KorrinNetworkConnection> {
public:
    static constexpr int64_t kLargestMemoryBody = 1048576;
    static constexpr size_t kFileWriteThreshold = 65535;
    static constexpr double kOwnTimeoutMargin = 0.2;

    KorrinNetworkConnection(std::weak_ptr<KorrinNetworkConnectionManager> manager,
        std::shared_ptr<KorrinHttpRequest> request,
        std::shared_ptr<KorrinOperationalTelemetryDispatch> otDispatch = nullptr);
    ~KorrinNetworkConnection() override;

    // Schedules the start on the loop's thread (the loop must outlive the
    // exchange or end it first).
    void runOnRunLoop(Platform::Http::HttpLoop* loop);
    // Ordinary connections cancel; background ones go on.
    virtual void cancelForAppSuspend();
    // Ends the exchange with an error as a failure of the host: on the loop's
    // thread once started, else on the calling thread.
    void failWithError(KorrinErrorRef error);
    const std::string& loggingId() const { return m_loggingId; }
    // "<KorrinNetworkConnection: %p, url: %s>"
    std::string description() const;

    // KorrinNetworkConnectionHandle
    std::shared_ptr<KorrinHttpRequest> request() const override { return m_request; }
    std::shared_ptr<KorrinHttpResponse> response() const override;
    KorrinNetworkConnectionCallback headerCallback() const override;
    void setHeaderCallback(KorrinNetworkConnectionCallback callback) override;
    KorrinNetworkConnectionCallback progressCallback() const override;
    void setProgressCallback(KorrinNetworkConnectionCallback callback) override;
    KorrinNetworkConnectionCallback completionCallback() const override;
    void setCompletionCallback(KorrinNetworkConnectionCallback callback) override;
    void wait() override;
    void cancel() override;

    std::string getLogSourceTitle() const override { return "Network"; }

    // Text of a JSON body indented one tab per level (no parsing: strings are
    // not special); the input unchanged, with an error-level line, when its
    // brackets do not match.
    static std::string prettyPrintJSONString(const std::string& text);
    // The reply's Last-Modified value: its last three characters name the
    // zone, the rest is "EEE, dd MMM yyyy HH:mm:ss"; nothing when it is too
    // short or does not parse.
    static std::optional<Korrin::Foundation::Date> lastModifiedDate(const std::string& value);
    // Restarts the process-wide logging ids at 100 (tests).
    static void resetLoggingIds();

protected:
    virtual void beginStart() { }
    virtual void afterFinish() { }
    bool onLoopThread() const;

private:
    // IHttpExchangeDelegate
    void OnReplyHead(const Platform::Http::HttpReplyHead& head) override;
    void OnReplyData(const uint8_t* data, size_t size) override;
    void OnFinished() override;
    void OnFailed(const Platform::Http::HttpFailure& failure) override;

    void start();
    bool startDownload(const Platform::Http::HttpReplyHead& head);
    bool keepLocalFile(int64_t expectedLength);
    bool writeBufferToFile();
    bool moveDownloadIntoPlace();
    void closeDownload(bool removeTemporary);
    void cancelExchange();
    void internalError(KorrinErrorRef error);
    void failure(KorrinErrorRef error);
    void finish();
    void sendMetrics();
    std::string requestDump() const;
    std::string exchangeDump() const;
    void call(const KorrinNetworkConnectionCallback& callback);

    std::weak_ptr<KorrinNetworkConnectionManager> m_manager;
    std::shared_ptr<KorrinHttpRequest> m_request;
    std::shared_ptr<KorrinHttpResponseImpl> m_response;
    std::shared_ptr<KorrinOperationalTelemetryDispatch> m_otDispatch;
    const std::string m_loggingId;

    mutable std::mutex m_callbackLock;
    KorrinNetworkConnectionCallback m_headerCallback;
    KorrinNetworkConnectionCallback m_progressCallback;
    KorrinNetworkConnectionCallback m_completionCallback;

    // Set once the start is scheduled; read by any thread under the lock.
    mutable std::mutex m_stateLock;
    Platform::Http::HttpLoop* m_loop = nullptr;
    bool m_refused = false; // failed before a start was scheduled: never starts
    bool m_finishing = false;

    // Network thread (or the sending thread before a start).
    Platform::Http::HttpLoop::ExchangeId m_exchange = 0;
    Platform::Http::HttpLoop::TimerId m_timeoutTimer = 0;
    int m_file = -1;
    std::string m_temporaryPath;
    uint64_t m_startTimestamp = 0;
    bool m_started = false;

    std::mutex m_completionLock;
    std::condition_variable m_completion;
};
