#pragma once
// The scheduler's state: pools, ready queues and the counts that let a
// waiter know when every ready job has run. Allocated by JobScheduler with
// alignment 128.

#include "core/jobs/JobContext.h"
#include "core/jobs/JobInstanceHandle.h"
#include "core/jobs/JobScheduler.h"
#include "core/jobs/detail/AtomicAllocator.h"
#include "core/jobs/detail/PriorityJobQueue.h"
#include "core/jobs/detail/TaggedStack.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Thread {
class Semaphore;
}

namespace Qorv::Jobs::Detail {

struct JobInstance;
struct SyncWaiter;

class JobSchedulerImpl {
public:
    JobSchedulerImpl(const JobScheduler::Parameters& parameters,
        Allocator::ICoreAllocator* allocator, Allocator::ICoreAllocator* metricsAllocator);
    ~JobSchedulerImpl();
    JobSchedulerImpl(const JobSchedulerImpl&) = delete;
    JobSchedulerImpl& operator=(const JobSchedulerImpl&) = delete;

    // Grows the pools to the counts made in advance; false on failure.
    bool Init(const JobScheduler::Parameters& parameters);
    void SetProfilingEnabled(bool enabled) { m_bProfiling.store(enabled); }

    // An invalid handle when no instance could be allocated.
    JobInstanceHandle Add(const EntryPoint& entry, const unsigned long arguments[4], bool ready);
    // A job whose dependencies are all released: run it now or queue it.
    // `fromAdd`: a new job, which runs before Add returns.
    void MakeReady(JobInstance* job, bool fromAdd);

    bool RunOneJob(JobContext& context, uint8_t affinity, uint8_t group, bool anyJob);
    JobContext* AcquireContext();
    void ReleaseContext(JobContext* context);

    // Runs `waiter` when the job of that generation starts (or ends), or now
    // when it has passed that point. False when no record could be had.
    bool AddWaiter(JobInstance* job, uint32_t generation, bool atEnd, const SyncWaiter& waiter);
    // Sleeps until the job's end events ran (returns early only when out of
    // memory: the caller then polls).
    void SleepOn(JobInstance* job, uint32_t generation);

    // Runs ready jobs on the calling thread until none is queued or running.
    void WaitOnAllJobs();

private:
    void Enqueue(JobInstance* job);
    void RunImmediate(JobInstance* job, bool fromAdd);
    void Dispatch(JobContext& context, JobInstance* job);
    void RunCode(JobContext& context, JobInstance* job);
    void Report(JobInstance* job, int64_t startNanoseconds);
    void Finish(JobInstance* job);
    void RunWaiters(uint32_t first);
    JobInstance* TakeQueued(uint8_t affinity, uint8_t group, bool anyJob);

    Allocator::ICoreAllocator* m_pAllocator;
    AtomicAllocator m_jobs;
    AtomicAllocator m_metrics;
    AtomicAllocator m_waiters;
    AtomicAllocator m_contexts;
    AtomicAllocator m_sleepSemaphores;
    PriorityJobQueue m_priorityQueue;
    TaggedStack m_keptApartJobs; // priority above 128
    TaggedStack m_normalJobs;
    std::atomic<int32_t> m_outstanding {0}; // jobs made ready and not yet finished
    std::atomic<int32_t> m_busyContexts {0};
    std::atomic<bool> m_bProfiling {false};
    ProfilingCallback m_pProfilingCallback;
    void* m_pProfilingUserData;
    bool m_bImmediate;
    bool m_bFreshContext;
    JobContext m_mainContext;
};

} // namespace Qorv::Jobs::Detail
