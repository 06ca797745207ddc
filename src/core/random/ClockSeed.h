#pragma once
// The seed that the generators take when asked for the clock (seed 0xFFFFFFFF).

#include <cstdint>

namespace Qorv::StdC {

// Low 32 bits of the host's monotonic clock.
uint32_t ClockSeed();

} // namespace Qorv::StdC
