#pragma once
// Conversion of an absolute deadline in nanoseconds to the host's timespec.
// Private to the platform layer.

#include <cstdint>
#include <time.h>

namespace Platform::Os {

// A negative deadline is already past and becomes the epoch.
inline timespec ToTimespec(int64_t deadlineNanoseconds)
{
    if (deadlineNanoseconds < 0)
        deadlineNanoseconds = 0;
    timespec ts {};
    ts.tv_sec = time_t(deadlineNanoseconds / 1000000000);
    ts.tv_nsec = long(deadlineNanoseconds % 1000000000);
    return ts;
}

} // namespace Platform::Os
