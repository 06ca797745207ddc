/*
 * Adds the microseconds to the seconds as a fraction: 5 s and 250000 µs give 5.25.
 */
#include "objects/runtime/CFAbsoluteTime.h"

#include "core/stdc/TimeOfDay.h"

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    Qorv::StdC::TimeVal now;
    Qorv::StdC::GetTimeOfDay(&now, nullptr, true);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}
