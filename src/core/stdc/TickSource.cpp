/*
 * Keeps the replaceable tick source as an atomic function pointer. GetTicks calls it when set and
 * otherwise reads the host's monotonic nanoseconds.
 */
#include "core/stdc/TickSource.h"

#include "platform/os/Clock.h"

#include <atomic>

namespace Qorv::StdC {

static std::atomic<TickFunction> s_tickSource {nullptr};

uint64_t GetTicks()
{
    TickFunction source = s_tickSource.load(std::memory_order_acquire);
    return source ? source() : Platform::Os::MonotonicNanoseconds();
}

uint64_t GetTicksPerSecond()
{
    // The rate stays fixed whatever source SetTickSource installs.
    return 1000000000ull;
}

void SetTickSource(TickFunction source)
{
    s_tickSource.store(source, std::memory_order_release);
}

} // namespace Qorv::StdC
