#pragma once
// The job clock: milliseconds of the threading layer's clock.

#include <cstdint>

namespace Qorv::Jobs {

// Seconds x 1000 + nanoseconds / 1000000 of Qorv::Thread::GetThreadTime.
int64_t GetTicks();
// Ticks x 0.001.
float TicksToSeconds(int64_t ticks);

} // namespace Qorv::Jobs
