#pragma once
// The SDK's network on the test's terms: device facts that the test sets
// (a wired network by default), a loopback HTTP server, a network component
// whose thread keeps time on a clock the test steps, and the main run loop
// on the virtual clock of the SDK fixture.

#include "platform/net/DeviceFacts.h"
#include "platform/net/StandInDeviceFacts.h"
#include "platform/os/FrameClock.h"
#include "sdk/KorrinHttpResponse.h"
#include "sdk/KorrinNetworkImpl.h"
#include "sdk/LoopbackHttpServer.h"
#include "sdk/SdkFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace SdkTest {

// Time that moves only when the test says.
class SteppedClock final : public Platform::Os::IFrameClock {
public:
    uint64_t NowNanoseconds() const override { return m_now.load(); }
    void SleepUntil(uint64_t) override { }
    void Advance(double seconds) { m_now += uint64_t(seconds * 1e9 + 0.5); }

private:
    std::atomic<uint64_t> m_now {0};
};

// A completion callback that the test can wait for.
class Completion {
public:
    KorrinNetwork::Callback Callback()
    {
        return [this](const std::shared_ptr<KorrinNetworkConnectionHandle>& handle) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_completedInCallback = handle->response()->isCompleted();
            m_error = handle->response()->error();
            ++m_calls;
            m_done.notify_all();
        };
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_calls > 0; });
    }
    int Calls()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    KorrinErrorRef Error()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_error;
    }
    bool CompletedInCallback()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_completedInCallback;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    int m_calls = 0;
    bool m_completedInCallback = false;
    KorrinErrorRef m_error;
};

class NetworkFixture : public Fixture {
protected:
    static constexpr uint32_t kWired
        = Platform::Net::kReachabilityReachable | Platform::Net::kReachabilityIsDirect;

    void SetUp() override
    {
        Fixture::SetUp();
        mFacts.SetReachability(kWired);
        Platform::Net::DeviceFacts::Install(&mFacts);
    }
    void TearDown() override
    {
        if (mNetwork != nullptr)
            mNetwork->cleanup();
        mNetwork.reset();
        KorrinBaseCore::revive();
        Platform::Net::DeviceFacts::Install(nullptr);
        Fixture::TearDown();
    }

    // A started component with these verification addresses (paths on the server).
    std::shared_ptr<KorrinNetworkImpl> StartNetwork(std::vector<std::string> verificationPaths = {})
    {
        KorrinNetworkImpl::Options options;
        for (const std::string& path : verificationPaths)
            options.verificationAddresses.push_back(mServer.Url(path));
        options.loopClock = &mLoopClock;
        mNetwork = KorrinNetworkImpl::create(options);
        Korrin::Foundation::MainQueue::discard();
        mNetwork->setup();
        return mNetwork;
    }

    std::shared_ptr<KorrinHttpRequest> Request(const std::string& path)
    {
        return KorrinHttpRequest::requestWithURL(
            Korrin::Foundation::Url::fromString(mServer.Url(path)));
    }

    Platform::Net::StandInDeviceFacts mFacts;
    LoopbackHttpServer mServer;
    SteppedClock mLoopClock;
    std::shared_ptr<KorrinNetworkImpl> mNetwork;
};

} // namespace SdkTest
