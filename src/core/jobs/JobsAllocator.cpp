/*
 * JobScheduler::Initialize reads this pointer once, so setting it affects only schedulers
 * initialised later. Acquire and release ordering publish the allocator along with the pointer.
 */
#include "core/jobs/JobsAllocator.h"

#include <atomic>

namespace Qorv::Jobs {

namespace {
std::atomic<Allocator::ICoreAllocator*> gpJobsAllocator {nullptr};
}

Allocator::ICoreAllocator* GetAllocatorPtr()
{
    return gpJobsAllocator.load(std::memory_order_acquire);
}

Allocator::ICoreAllocator* SetAllocatorPtr(Allocator::ICoreAllocator* allocator)
{
    return gpJobsAllocator.exchange(allocator, std::memory_order_acq_rel);
}

void SetAllocator(Allocator::ICoreAllocator& allocator)
{
    SetAllocatorPtr(&allocator);
}

} // namespace Qorv::Jobs
