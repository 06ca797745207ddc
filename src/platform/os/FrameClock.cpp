#include "platform/os/FrameClock.h"

#include "platform/os/Clock.h"

#include <cerrno>
#include <ctime>

namespace Platform::Os {

uint64_t MonotonicFrameClock::NowNanoseconds() const
{
    return MonotonicNanoseconds();
}

void MonotonicFrameClock::SleepUntil(uint64_t deadline)
{
    // Absolute deadlines on the clock MonotonicNanoseconds reads, so that
    // wake-ups do not drift with the time spent between calls.
    timespec at {time_t(deadline / 1000000000u), long(deadline % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) { }
}

void VirtualFrameClock::SleepUntil(uint64_t deadline)
{
    if (deadline > mNow)
        mNow = deadline;
}

} // namespace Platform::Os
