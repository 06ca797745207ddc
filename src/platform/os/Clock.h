#pragma once
// The host's clocks, read with clock_gettime. Every wall-clock read of the
// game goes through WallClockNanoseconds, so a test can set the time.

#include <cstdint>

namespace Platform::Os {

// Nanoseconds on a monotonic clock with an arbitrary origin; never goes back.
uint64_t MonotonicNanoseconds();

// Nanoseconds since 1970-01-01 UTC on the wall clock (may jump when set).
uint64_t WallClockNanoseconds();

// The host's own wall clock, whatever source replaces it above: the clock
// of the timed waits' deadlines (sem_timedwait and the like measure them on
// it, so a set time would make every timed wait end at once or never).
uint64_t HostWallClockNanoseconds();

// Whole seconds since 1970-01-01 UTC on the wall clock.
int64_t WallClockSeconds();

// Replaces the wall clock (tests set the time with it); null restores the
// host's clock. Thread-safe.
using WallClockSource = uint64_t (*)();
void SetWallClockSource(WallClockSource source);

} // namespace Platform::Os
