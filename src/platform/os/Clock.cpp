#include "platform/os/Clock.h"

#include <time.h>

namespace Platform::Os {

static uint64_t Read(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

uint64_t MonotonicNanoseconds()
{
    return Read(CLOCK_MONOTONIC);
}

uint64_t WallClockNanoseconds()
{
    return Read(CLOCK_REALTIME);
}

} // namespace Platform::Os
