/*
 * Converts a limit in stopwatch units to ticks and stores now plus that span as the end tick,
 * saturating at UINT64_MAX instead of wrapping.
 */
#include "core/stdc/LimitStopwatch.h"

namespace Qorv::StdC {

static constexpr float kU64Limit = 18446744073709551616.0f;

void LimitStopwatch::SetTimeLimit(uint64_t limit, bool start)
{
    float ticks = float(limit) / m_factor;
    uint64_t now = CurrentTicks();
    uint64_t span = ticks >= kU64Limit ? UINT64_MAX : uint64_t(ticks);
    m_endTicks = span > UINT64_MAX - now ? UINT64_MAX : now + span;
    if (start)
        Start();
}

} // namespace Qorv::StdC
