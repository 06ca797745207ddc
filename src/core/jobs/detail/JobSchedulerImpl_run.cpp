// Running queued jobs on a context, and waiting for all of them.
#include "core/jobs/detail/JobSchedulerImpl.h"

#include "core/jobs/detail/JobInstance.h"
#include "core/thread/ThreadTime.h"

namespace Qorv::Jobs::Detail {

namespace {
constexpr Thread::ThreadTime kIdleSleep {0, 1000000}; // 1 ms between checks
}

bool JobSchedulerImpl::RunOneJob(JobContext& context, uint8_t affinity, uint8_t group, bool anyJob)
{
    // Jobs left pending on this context run before any queued job.
    JobInstance* job = context.PopPending();
    if (!job)
        job = TakeQueued(affinity, group, anyJob);
    if (!job)
        return false;
    Dispatch(context, job);
    while ((job = context.PopPending()))
        Dispatch(context, job);
    return true;
}

JobInstance* JobSchedulerImpl::TakeQueued(uint8_t affinity, uint8_t group, bool anyJob)
{
    if (JobInstance* job = m_priorityQueue.Take(affinity, group, anyJob))
        return job;
    // Kept-apart jobs are taken before normal ones.
    PoolNode* node = m_keptApartJobs.Pop(m_jobs);
    if (!node)
        node = m_normalJobs.Pop(m_jobs);
    return node ? static_cast<JobInstance*>(AtomicAllocator::PayloadOf(node)) : nullptr;
}

void JobSchedulerImpl::WaitOnAllJobs()
{
    JobContext context(this);
    // Both counts are checked. A job running on another thread keeps the loop going, and it sleeps
    // 1 ms whenever nothing could be taken.
    while (m_outstanding.load(std::memory_order_acquire) > 0
        || m_busyContexts.load(std::memory_order_acquire) > 0) {
        // anyJob takes a job whatever its affinity or group.
        if (!RunOneJob(context, 255, 0, true))
            Thread::ThreadSleep(kIdleSleep);
    }
}

} // namespace Qorv::Jobs::Detail
