/*
 * Converts between the two-field ThreadTime and a signed nanosecond count, which is how deadlines
 * are added and handed to the platform. kTimeoutNone is treated as a special value throughout: it
 * converts to the largest count and absorbs any sum.
 */
#include "core/thread/ThreadTime.h"

#include "platform/os/Clock.h"
#include "platform/os/Processor.h"
#include "platform/os/Sleep.h"

#include <limits>

namespace Qorv::Thread {

static constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t ToNanoseconds(const ThreadTime& time)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if (time == kTimeoutNone)
        return kMax;
    int64_t seconds = time.mSeconds + time.mNanoseconds / kNanosecondsPerSecond;
    int64_t nanoseconds = time.mNanoseconds % kNanosecondsPerSecond;
    // The bounds lie one second inside the int64 range, so seconds * 1e9 plus the nanoseconds
    // cannot overflow, and anything beyond them saturates.
    if (seconds > kMax / kNanosecondsPerSecond - 1)
        return kMax;
    if (seconds < -(kMax / kNanosecondsPerSecond - 1))
        return -kMax;
    return seconds * kNanosecondsPerSecond + nanoseconds;
}

static ThreadTime FromNanoseconds(int64_t nanoseconds)
{
    int64_t seconds = nanoseconds / kNanosecondsPerSecond;
    int64_t rest = nanoseconds % kNanosecondsPerSecond;
    // Division truncates toward zero, so -1.5 s first gives seconds -1 and rest -500000000. This
    // step turns that into seconds -2 and rest 500000000, which keeps the field in 0..999999999.
    if (rest < 0) {
        rest += kNanosecondsPerSecond;
        --seconds;
    }
    return ThreadTime {seconds, int32_t(rest)};
}

ThreadTime operator+(const ThreadTime& time, const ThreadTime& duration)
{
    if (time == kTimeoutNone || duration == kTimeoutNone)
        return kTimeoutNone;
    int64_t a = ToNanoseconds(time);
    int64_t b = ToNanoseconds(duration);
    int64_t sum = 0;
    // An overflowing sum becomes a wait for ever instead of wrapping round to a deadline in the
    // past.
    if (__builtin_add_overflow(a, b, &sum))
        return kTimeoutNone;
    return FromNanoseconds(sum);
}

ThreadTime GetThreadTime()
{
    // Deadlines are met on the host's clock, not on a time a test has set.
    return FromNanoseconds(int64_t(Platform::Os::HostWallClockNanoseconds()));
}

void ThreadSleep(const ThreadTime& duration)
{
    if (duration == kTimeoutImmediate) {
        Platform::Os::YieldProcessor();
        return;
    }
    Platform::Os::SleepNanoseconds(ToNanoseconds(duration));
}

} // namespace Qorv::Thread
