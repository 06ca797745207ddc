#pragma once
// The process's nanosecond clock.

#include <cstdint>

namespace Qorv::StdC {

// Nanoseconds since 1970-01-01 UTC: the wall clock read once at the first call
// plus the monotonic time since, so it never goes back when the wall clock is
// set. Thread-safe.
uint64_t GetTime();

} // namespace Qorv::StdC
