#include "core/stdc/GetTime.h"

#include "core/stdc/TickSource.h"
#include "platform/os/Clock.h"

namespace Qorv::StdC {

namespace {

struct TimeOrigin {
    uint64_t wallNanoseconds = Platform::Os::WallClockNanoseconds();
    uint64_t ticks = GetTicks();
};

} // namespace

uint64_t GetTime()
{
    static const TimeOrigin origin; // the first caller sets it; others wait
    // Exact integer nanoseconds (ticks are nanoseconds): no float rounding.
    return origin.wallNanoseconds + (GetTicks() - origin.ticks);
}

} // namespace Qorv::StdC
