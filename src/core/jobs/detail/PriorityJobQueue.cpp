/*
 * Holds queued jobs in a flat array of atomic pointers, where null marks a free slot. Insert
 * claims the first free slot from the front. Take scans every slot for the fitting job of the
 * lowest priority value, swaps that slot to null, and scans again when another thread changed it
 * first. Init must run before either call, and Release frees the array.
 */
#include "core/jobs/detail/PriorityJobQueue.h"

#include "core/jobs/detail/JobInstance.h"

#include <new>

namespace Qorv::Jobs::Detail {

namespace {
const char kSlotsName[] = "Qorv::Jobs::Detail::PriorityJobQueue";
}

bool PriorityJobQueue::Init(Allocator::ICoreAllocator* allocator, int capacity)
{
    m_pAllocator = allocator;
    // A capacity of zero or less becomes one slot.
    m_capacity = capacity > 0 ? capacity : 1;
    size_t size = sizeof(std::atomic<JobInstance*>) * size_t(m_capacity);
    void* memory = allocator->Alloc(size, kSlotsName, 0, 64, 0);
    if (!memory)
        return false;
    m_pSlots = static_cast<std::atomic<JobInstance*>*>(memory);
    for (int i = 0; i < m_capacity; ++i)
        new (&m_pSlots[i]) std::atomic<JobInstance*>(nullptr);
    return true;
}

void PriorityJobQueue::Release()
{
    if (m_pSlots)
        m_pAllocator->Free(m_pSlots, sizeof(std::atomic<JobInstance*>) * size_t(m_capacity));
    m_pSlots = nullptr;
}

bool PriorityJobQueue::Insert(JobInstance* job)
{
    for (int i = 0; i < m_capacity; ++i) {
        // The plain load skips the compare-and-swap on slots already taken.
        JobInstance* empty = nullptr;
        if (m_pSlots[i].load(std::memory_order_relaxed) == nullptr
            && m_pSlots[i].compare_exchange_strong(empty, job, std::memory_order_release))
            return true;
    }
    return false;
}

JobInstance* PriorityJobQueue::Scan(uint8_t affinity, uint8_t group, bool anyJob, int* slot) const
{
    JobInstance* best = nullptr;
    int bestPriority = 256;
    for (int i = 0; i < m_capacity; ++i) {
        JobInstance* job = m_pSlots[i].load(std::memory_order_acquire);
        if (!job)
            continue;
        uint32_t packed = job->m_packed.load(std::memory_order_relaxed);
        int priority = JobInstance::PriorityOf(packed);
        // The test is strict, so on equal priority the earliest slot wins.
        if (priority < bestPriority && (anyJob || JobInstance::Matches(packed, affinity, group))) {
            best = job;
            bestPriority = priority;
            *slot = i;
        }
    }
    return best;
}

JobInstance* PriorityJobQueue::Take(uint8_t affinity, uint8_t group, bool anyJob)
{
    for (;;) {
        int slot = 0;
        JobInstance* job = Scan(affinity, group, anyJob, &slot);
        if (!job)
            return nullptr;
        // Fails when the slot no longer holds that job; the scan starts over.
        if (!m_pSlots[slot].compare_exchange_strong(job, nullptr, std::memory_order_acquire))
            continue;
        // The slot may have been refilled by a reused instance in between.
        uint32_t packed = job->m_packed.load(std::memory_order_relaxed);
        // A job that no longer fits is put back and the scan repeats. When no slot is free for it,
        // it is returned anyway rather than dropped.
        if (anyJob || JobInstance::Matches(packed, affinity, group) || !Insert(job))
            return job;
    }
}

} // namespace Qorv::Jobs::Detail
