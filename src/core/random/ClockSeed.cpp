/*
 * Seeds are the monotonic nanosecond count cut to 32 bits, which wraps about every 4.3 seconds.
 */
#include "core/random/ClockSeed.h"

#include "platform/os/Clock.h"

namespace Qorv::StdC {

uint32_t ClockSeed()
{
    return static_cast<uint32_t>(Platform::Os::MonotonicNanoseconds());
}

} // namespace Qorv::StdC
