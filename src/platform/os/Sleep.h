#pragma once
// Relative sleeps of the calling thread.

#include <cstdint>

namespace Platform::Os {

// Sleeps at least `nanoseconds` (resuming after signal interruptions);
// returns at once for 0 or less.
void SleepNanoseconds(int64_t nanoseconds);

} // namespace Platform::Os
