/*
 * Hands out the trace library's allocator and installs the default allocator on first use without
 * taking a lock.
 */
#include "core/trace/TraceAllocator.h"

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Trace {

std::atomic<Allocator::ICoreAllocator*> gpCoreAllocator {nullptr};

Allocator::ICoreAllocator* GetLibraryAllocator()
{
    Allocator::ICoreAllocator* allocator = gpCoreAllocator.load(std::memory_order_acquire);
    if (allocator)
        return allocator;
    Allocator::ICoreAllocator* expected = nullptr;
    allocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    // On failure, expected now holds the allocator another thread installed, so this caller
    // returns that one.
    if (!gpCoreAllocator.compare_exchange_strong(expected, allocator))
        return expected; // another thread set it first
    return allocator;
}

} // namespace Qorv::Trace
