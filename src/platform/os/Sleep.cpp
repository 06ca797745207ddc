/*
 * Sleeps with nanosleep, splitting the count into seconds and nanoseconds (1500000000 gives 1 s
 * and 500000000 ns) and resuming with the remainder after a signal.
 */
#include "platform/os/Sleep.h"

#include <cerrno>
#include <time.h>

namespace Platform::Os {

void SleepNanoseconds(int64_t nanoseconds)
{
    if (nanoseconds <= 0)
        return;
    timespec remaining {};
    remaining.tv_sec = time_t(nanoseconds / 1000000000);
    remaining.tv_nsec = long(nanoseconds % 1000000000);
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) { }
}

} // namespace Platform::Os
