#pragma once
// Fixed set of slots for jobs that are placed by priority, affinity or
// group. Inserting claims a free slot by compare-and-swap; taking scans for
// the matching job of the lowest priority value and claims it the same way.
// Under concurrent change the order is best effort.

#include "core/allocator/ICoreAllocator.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Jobs::Detail {

struct JobInstance;

class PriorityJobQueue {
public:
    PriorityJobQueue() = default;
    PriorityJobQueue(const PriorityJobQueue&) = delete;
    PriorityJobQueue& operator=(const PriorityJobQueue&) = delete;

    // False when the slots cannot be allocated.
    bool Init(Allocator::ICoreAllocator* allocator, int capacity);
    void Release();

    // False when every slot is taken.
    bool Insert(JobInstance* job);
    // The best job that may run on a context of `affinity` and `group`, or
    // any job when `anyJob`; null when none.
    JobInstance* Take(uint8_t affinity, uint8_t group, bool anyJob);

private:
    JobInstance* Scan(uint8_t affinity, uint8_t group, bool anyJob, int* slot) const;

    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    std::atomic<JobInstance*>* m_pSlots = nullptr;
    int m_capacity = 0;
};

} // namespace Qorv::Jobs::Detail
