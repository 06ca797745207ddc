/*
 * Counts heap operations between start and stop. The general allocator's operation count is
 * sampled at both ends, and the two samples are subtracted. Where the address sanitizer is built
 * in, C-heap calls are also counted live by hooks; these stay installed for the rest of the
 * process but add only while gWatching is set.
 */
#include "support/HeapWatch.h"

#include "core/allocator/GeneralAllocatorInspector.h"
#include "core/allocator/SharedAllocator.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime calls these hooks on every allocation and free of
// the C heap (its header is not installed with the compiler here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
#define DAVIVOV_WATCH_C_HEAP 1
#endif

namespace TestSupport {

namespace {

std::atomic<long> gCHeapOperations {0};
std::atomic<bool> gWatching {false};

uint64_t GeneralHeapOperations()
{
    return Qorv::Allocator::GeneralAllocatorInspector(*Qorv::Allocator::gpQorvGeneralAllocator)
        .OperationCount();
}

#if defined(DAVIVOV_WATCH_C_HEAP)
void CountOperation()
{
    // Relaxed ordering is enough here, because the flag and the counter carry no other data and
    // only the total is read.
    if (gWatching.load(std::memory_order_relaxed))
        gCHeapOperations.fetch_add(1, std::memory_order_relaxed);
}
void CountMalloc(const volatile void*, size_t)
{
    CountOperation();
}
void CountFree(const volatile void*)
{
    CountOperation();
}
#endif

} // namespace

bool HeapWatch::WatchesCHeap()
{
#if defined(DAVIVOV_WATCH_C_HEAP)
    return true;
#else
    return false;
#endif
}

bool HeapWatch::start()
{
#if defined(DAVIVOV_WATCH_C_HEAP)
    // The static installs the hooks once per process; a zero result is taken as failure, and every
    // later start returns false too.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
    if (!hooked)
        return false;
#endif
    gCHeapOperations = 0;
    gWatching = true;
    // Both samples start equal, so generalOperations reads 0 until stop is called.
    m_generalBefore = m_generalAfter = GeneralHeapOperations();
    return true;
}

void HeapWatch::stop()
{
    m_generalAfter = GeneralHeapOperations();
    gWatching = false;
}

long HeapWatch::cHeapOperations() const
{
    // Reads the live count, which keeps growing if this is called before stop.
    return gCHeapOperations.load();
}

} // namespace TestSupport
