#pragma once
// The tick counter behind the stopwatches: the host's monotonic clock, whose
// ticks are nanoseconds. Tests may replace it with a clock of their own.

#include <cstdint>

namespace Qorv::StdC {

using TickFunction = uint64_t (*)();

// The current tick count (never goes back).
uint64_t GetTicks();

// Ticks per second of GetTicks.
uint64_t GetTicksPerSecond();

// Replaces the tick counter (for tests); null restores the host's clock.
void SetTickSource(TickFunction source);

} // namespace Qorv::StdC
