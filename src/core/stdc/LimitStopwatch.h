#pragma once
// A stopwatch with an end time: now plus a limit in the stopwatch's units.

#include "core/stdc/Stopwatch.h"

#include <cstdint>

namespace Qorv::StdC {

class LimitStopwatch : public Stopwatch {
public:
    explicit LimitStopwatch(int units = kUnitsTicks, bool start = false)
        : Stopwatch(units, start)
    {
    }

    // End ticks = now + `limit` converted to ticks; starts the stopwatch when
    // `start` and it is not running.
    void SetTimeLimit(uint64_t limit, bool start = false);

    // The end of the limit on the tick counter (TickSource.h GetTicks).
    uint64_t GetEndTicks() const { return m_endTicks; }

private:
    uint64_t m_endTicks = 0;
};

} // namespace Qorv::StdC
