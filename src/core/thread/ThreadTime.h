#pragma once
// Time values of the threading layer. Every timeout is an absolute time on
// GetThreadTime's clock (the wall clock, since 1970-01-01 UTC), except that
// ThreadSleep takes a relative duration.

#include <cstdint>

namespace Qorv::Thread {

struct ThreadTime {
    int64_t mSeconds = 0; // 64-bit so that deadlines survive 2038
    int32_t mNanoseconds = 0; // 0 to 999999999 in a normalised value
};

// Wait for ever.
inline constexpr ThreadTime kTimeoutNone {0x7FFFFFFF, 0x7FFFFFFF};
// Do not wait (also: a deadline that is always past).
inline constexpr ThreadTime kTimeoutImmediate {0, 0};

constexpr bool operator==(const ThreadTime& a, const ThreadTime& b)
{
    return a.mSeconds == b.mSeconds && a.mNanoseconds == b.mNanoseconds;
}

constexpr bool operator<(const ThreadTime& a, const ThreadTime& b)
{
    return a.mSeconds < b.mSeconds || (a.mSeconds == b.mSeconds && a.mNanoseconds < b.mNanoseconds);
}

// Sum of a time and a duration, normalised; kTimeoutNone stays kTimeoutNone.
ThreadTime operator+(const ThreadTime& time, const ThreadTime& duration);

// Nanoseconds since 1970 of an absolute time (saturating; kTimeoutNone gives
// the largest value).
int64_t ToNanoseconds(const ThreadTime& time);

// The current time: the wall clock's seconds and nanoseconds.
ThreadTime GetThreadTime();

// Sleeps for the relative `duration`; kTimeoutImmediate only yields the processor.
void ThreadSleep(const ThreadTime& duration);

} // namespace Qorv::Thread
