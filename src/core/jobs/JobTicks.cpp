/*
 * Example: 2 s and 345,678,901 ns give 2345 ticks, which TicksToSeconds turns into 2.345.
 */
#include "core/jobs/JobTicks.h"

#include "core/thread/ThreadTime.h"

namespace Qorv::Jobs {

int64_t GetTicks()
{
    Thread::ThreadTime now = Thread::GetThreadTime();
    return now.mSeconds * 1000 + now.mNanoseconds / 1000000;
}

float TicksToSeconds(int64_t ticks)
{
    return float(double(ticks) * 0.001);
}

} // namespace Qorv::Jobs
