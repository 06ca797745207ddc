// Frame-time jitter of the frame pump over 30 s of real time: the GL view's
// 1/30 s timer on the run loop (absolute deadlines on the monotonic clock)
// posting the raw update through the dispatcher, beside a naive loop that
// sleeps one period after each frame. Counters: median and 99th percentile of
// |frame interval - period| in microseconds, and ticks missed.

#include "platform/os/Clock.h"
#include "platform/os/RunLoop.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kPeriod = 1000000000ull / 30;
constexpr uint64_t kRunNanoseconds = 30ull * 1000000000ull;

class Stamps : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned, void*) override
    {
        mTimes.push_back(Platform::Os::MonotonicNanoseconds());
        return true;
    }
    std::vector<uint64_t> mTimes;
};

void ReportJitter(benchmark::State& state, const std::vector<uint64_t>& times, uint64_t missed)
{
    std::vector<double> deviations;
    for (size_t i = 1; i < times.size(); ++i) {
        const int64_t interval = int64_t(times[i] - times[i - 1]);
        deviations.push_back(double(interval > int64_t(kPeriod) ? interval - int64_t(kPeriod)
                                                                : int64_t(kPeriod) - interval)
            / 1000.0);
    }
    std::sort(deviations.begin(), deviations.end());
    if (deviations.empty())
        return;
    state.counters["jitter_median_us"] = deviations[deviations.size() / 2];
    state.counters["jitter_p99_us"] = deviations[deviations.size() * 99 / 100];
    state.counters["frames"] = double(times.size());
    state.counters["missed_ticks"] = double(missed);
}

void BM_FramePumpJitter(benchmark::State& state)
{
    for (auto _ : state) {
        Qorv::Messaging::Server dispatcher(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator());
        Stamps stamps;
        dispatcher.AddHandler(&stamps, Qorv::Brisel::MessageId::kRawUpdate, false, 0);
        Platform::Os::MonotonicFrameClock clock;
        Platform::Os::RunLoop loop(clock);
        EAGLView view({0, 0, 1280, 720}, false, nullptr, 0, nullptr, &loop);
        view.setDispatcher(&dispatcher);
        view.startAnimation();
        const uint64_t end = clock.NowNanoseconds() + kRunNanoseconds;
        while (clock.NowNanoseconds() < end)
            loop.RunOnce();
        view.stopAnimation();
        ReportJitter(state, stamps.mTimes, loop.MissedTicks());
        dispatcher.RemoveHandler(&stamps, Qorv::Brisel::MessageId::kRawUpdate, 0);
    }
}
BENCHMARK(BM_FramePumpJitter)->Iterations(1)->Unit(benchmark::kSecond);

// The reference: sleep a period after each frame (relative sleeps drift).
void BM_SleepLoopJitter(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint64_t> times;
        const uint64_t end = Platform::Os::MonotonicNanoseconds() + kRunNanoseconds;
        while (Platform::Os::MonotonicNanoseconds() < end) {
            times.push_back(Platform::Os::MonotonicNanoseconds());
            std::this_thread::sleep_for(std::chrono::nanoseconds(kPeriod));
        }
        ReportJitter(state, times, 0);
    }
}
BENCHMARK(BM_SleepLoopJitter)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
