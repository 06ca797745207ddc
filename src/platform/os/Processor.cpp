/*
 * Asks sysconf for the online processors, reporting 1 when unknown, and yields through
 * sched_yield.
 */
#include "platform/os/Processor.h"

#include <sched.h>
#include <unistd.h>

namespace Platform::Os {

int OnlineProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : int(count);
}

void YieldProcessor()
{
    sched_yield();
}

} // namespace Platform::Os
