#pragma once
// The host's clocks, read with clock_gettime.

#include <cstdint>

namespace Platform::Os {

// Nanoseconds on a monotonic clock with an arbitrary origin; never goes back.
uint64_t MonotonicNanoseconds();

// Nanoseconds since 1970-01-01 UTC on the wall clock (may jump when set).
uint64_t WallClockNanoseconds();

} // namespace Platform::Os
