/*
 * Scales the monotonic clock by a shared atomic factor: readings advance factor times faster and
 * sleeps last 1/factor as long, so both agree on scaled time. SetScale clamps factors below 1 to
 * 1.
 */
#include "net/discovery/DiscoveryClock.h"

#include "platform/os/Clock.h"
#include "platform/os/Sleep.h"

#include <atomic>

namespace Qorv::Bonjour {

namespace {

std::atomic<int> g_scale {1};

} // namespace

int64_t DiscoveryClock::NowMs()
{
    return int64_t(Platform::Os::MonotonicNanoseconds() / 1000000) * g_scale.load();
}

Thread::ThreadTime DiscoveryClock::Now()
{
    const int64_t ms = NowMs();
    // 12345 ms becomes 12 seconds and 345000000 nanoseconds; ToMs turns that back into 12345.
    return Thread::ThreadTime {ms / 1000, int32_t(ms % 1000) * 1000000};
}

int64_t DiscoveryClock::ToMs(const Thread::ThreadTime& time)
{
    return time.mSeconds * 1000 + time.mNanoseconds / 1000000;
}

void DiscoveryClock::WaitMs(int ms)
{
    Platform::Os::SleepNanoseconds(int64_t(ms) * 1000000 / g_scale.load());
}

void DiscoveryClock::SetScale(int factor)
{
    g_scale = factor < 1 ? 1 : factor;
}

int DiscoveryClock::GetScale()
{
    return g_scale.load();
}

} // namespace Qorv::Bonjour
