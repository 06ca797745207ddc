#pragma once
// The network component: the SDK's one gateway to HTTP. It runs every
// exchange on its own network thread (an HTTP loop), keeps the running
// connections, refuses requests unless the network status is OK, and works
// the status out from the device's reachability plus HEAD requests to the
// verification addresses, pinging 5, 10, 30 and then every 60 s while the
// network looks dead. Start work runs on the main thread (scheduled at
// creation, and by setup); cleanup ends the thread and joins it (never call
// it on the network thread). One recursive lock guards the queue, the
// status changes of detection, the detection state, the ping timer and the
// quitting flag.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"
#include "sdk/KorrinNetwork.h"
#include "sdk/KorrinNetworkConnection.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Korrin::Foundation {
class Timer;
}
namespace Platform::Os {
class IFrameClock;
}
class KorrinNetworkReachability;

class KorrinNetworkImpl final : public KorrinComponent,
                                public KorrinNetwork,
                                public KorrinNetworkConnectionManager,
                                public KorrinLogSource,
                                public std::enable_shared_from_this<KorrinNetworkImpl> {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.network";
    static constexpr double kFirstVerificationTimeout = 5.0;
    static constexpr double kVerificationTimeout = 30.0;

    struct Options {
        // Up to two addresses, asked with HEAD; none: no verification at all.
        std::vector<std::string> verificationAddresses;
        // The network thread's timers run on it (null: the host's clock).
        Platform::Os::IFrameClock* loopClock = nullptr;
    };
    // The configured addresses and the host's clock.
    static Options defaultOptions();
    // A component whose start work is scheduled on the main thread.
    static std::shared_ptr<KorrinNetworkImpl> create(Options options);
    ~KorrinNetworkImpl() override;

    // KorrinNetwork
    std::shared_ptr<KorrinNetworkConnectionHandle> sendGetRequest(
        const std::optional<Korrin::Foundation::Url>& url, Callback completion) override;
    std::shared_ptr<KorrinNetworkConnectionHandle> sendPostRequest(
        const std::optional<Korrin::Foundation::Url>& url, Korrin::Foundation::Bytes data,
        Callback completion) override;
    std::shared_ptr<KorrinNetworkConnectionHandle> sendDeleteRequest(
        const std::optional<Korrin::Foundation::Url>& url, Callback completion) override;
    std::shared_ptr<KorrinNetworkConnectionHandle> sendRequest(
        std::shared_ptr<KorrinHttpRequest> request, Callback completion) override;
    std::shared_ptr<KorrinNetworkConnectionHandle> sendRequest(
        std::shared_ptr<KorrinHttpRequest> request, Callback completion,
        std::shared_ptr<KorrinOperationalTelemetryDispatch> dispatch) override;
    int getNetworkStatus() override { return status(); }
    bool isNetworkWifi() override;
    void forceRedetectNetworkStatus() override;

    int status() const { return m_status.load(); }
    // KorrinNetworkConnectionManager
    void removeConnection(const std::shared_ptr<KorrinNetworkConnection>& connection) override;
    // How many connections run, the verification included.
    size_t runningConnectionCount();
    // Returns once the network thread has run what was handed to it before
    // (and the timers due by then); at once without a thread. Not on the
    // network thread.
    void waitForNetworkThread();

    // KorrinComponent
    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "Network"; }
    void setup() override { startWork(); }
    void suspend() override;
    void resume() override;
    void cleanup() override { stopWork(); }

private:
    explicit KorrinNetworkImpl(Options options);
    void startWork();
    void stopWork();
    void threadStart(Platform::Http::HttpLoop* loop);
    void threadEnd();
    void detect(bool force);
    void verify(size_t addressIndex, double timeout);
    void verificationResult(const std::shared_ptr<KorrinNetworkConnectionHandle>& handle);
    void verificationFailed(const KorrinErrorRef& error);
    void startPing();
    void stopPing();
    void pingFired();
    void setStatus(int status);
    void onReachabilityChange();

    const Options m_options;
    std::recursive_mutex m_lock;
    std::vector<std::shared_ptr<KorrinNetworkConnection>> m_queue;
    std::thread m_masterThread;
    std::unique_ptr<Platform::Http::HttpLoop> m_loop;
    // The loop while its thread runs it, else null.
    std::atomic<Platform::Http::HttpLoop*> m_runLoop {nullptr};
    // Set when this object went away on its own network thread; shared with
    // that thread, which then ends without touching the object.
    const std::shared_ptr<std::atomic<bool>> m_abandoned
        = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<KorrinNetworkReachability> m_reachability;
    std::atomic<int> m_status {KORRIN_NETWORK_UNKNOWN};
    std::shared_ptr<Korrin::Foundation::Timer> m_timer;
    std::shared_ptr<KorrinNetworkConnection> m_detectionConnection;
    bool m_quitting = false;
    int m_pingIndex = 0;
    int m_networkDetectionState = 0;
};
