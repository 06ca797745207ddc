/*
 * Reads the host's monotonic and real-time clocks with clock_gettime and folds each timespec into
 * one nanosecond count. Wall-clock reads go through an atomically swapped function pointer, so a
 * test source can replace the real-time clock. HostWallClockNanoseconds ignores that pointer and
 * reads the host directly.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <time.h>

namespace Platform::Os {

namespace {

std::atomic<WallClockSource> s_wallClock {nullptr};

uint64_t Read(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    // Seconds are scaled before the fraction is added; 2 s and 500 ns give 2000000500.
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

} // namespace

uint64_t MonotonicNanoseconds()
{
    return Read(CLOCK_MONOTONIC);
}

uint64_t WallClockNanoseconds()
{
    const WallClockSource source = s_wallClock.load(std::memory_order_acquire);
    return source != nullptr ? source() : Read(CLOCK_REALTIME);
}

uint64_t HostWallClockNanoseconds()
{
    return Read(CLOCK_REALTIME);
}

int64_t WallClockSeconds()
{
    return static_cast<int64_t>(WallClockNanoseconds() / 1000000000ull);
}

void SetWallClockSource(WallClockSource source)
{
    s_wallClock.store(source, std::memory_order_release);
}

} // namespace Platform::Os
