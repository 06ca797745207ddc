/*
 * Holds five pools (jobs, metrics, waiter records, contexts, sleep semaphores) plus a priority
 * queue, all drawn from the chosen allocator, with metrics optionally from their own. Add takes a
 * job from its pool and arms it. AddWaiter hangs an event on a job's start or end list, or runs it
 * at once when the job has moved past that point. SleepOn wraps a pooled semaphore in an end
 * waiter and blocks on it. Pools grow by blocks on demand beyond the counts made in Init.
 */
#include "core/jobs/detail/JobSchedulerImpl.h"

#include "core/jobs/JobMetrics.h"
#include "core/jobs/detail/JobInstance.h"
#include "core/jobs/detail/SyncWaiter.h"
#include "core/thread/Semaphore.h"

#include <new>

namespace Qorv::Jobs::Detail {

namespace {

const char kJobInstanceName[] = "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_INSTANCE)";
const char kMetricsName[] = "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_METRICS)";
const char kSyncWaiterName[] = "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_SYNC_WAITER)";
const char kJobContextName[] = "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_CONTEXT)";
const char kSleepSemaphoreName[] = "[JobManager] SleepOn Semaphore";
constexpr uint32_t kSleepSemaphoresPerBlock = 8;

uint32_t PerBlock(int32_t count, uint32_t fallback)
{
    // Per-block sizes of zero or less fall back, so a job block size of 0 becomes 64.
    return count > 0 ? uint32_t(count) : fallback;
}

uint32_t InAdvance(int32_t count)
{
    // Counts made in advance below 1 become 0, so Grow then adds no block.
    return count > 0 ? uint32_t(count) : 0;
}

template <typename T> void Construct(void* payload)
{
    new (payload) T;
}

template <typename T> void Destruct(void* payload)
{
    static_cast<T*>(payload)->~T();
}

void ConstructSemaphore(void* payload)
{
    new (payload) Thread::Semaphore(0);
}

} // namespace

JobSchedulerImpl::JobSchedulerImpl(const JobScheduler::Parameters& parameters,
    Allocator::ICoreAllocator* allocator, Allocator::ICoreAllocator* metricsAllocator)
    : m_pAllocator(allocator)
    , m_jobs(kJobInstanceName, sizeof(JobInstance),
          PerBlock(parameters.mnJobInstancesInAdvance, 64), Construct<JobInstance>,
          Destruct<JobInstance>)
    , m_metrics(kMetricsName, sizeof(JobMetrics), PerBlock(parameters.mnMetricsInAdvance, 2),
          Construct<JobMetrics>, Destruct<JobMetrics>)
    , m_waiters(kSyncWaiterName, sizeof(SyncWaiter), PerBlock(parameters.mnSyncWaitersPerBlock, 32),
          Construct<SyncWaiter>, Destruct<SyncWaiter>)
    , m_contexts(
          kJobContextName, sizeof(JobContext), PerBlock(parameters.mnContextsPerBlock, 32),
          [](void* payload) { new (payload) JobContext(nullptr, true); }, nullptr)
    , m_sleepSemaphores(kSleepSemaphoreName, sizeof(Thread::Semaphore), kSleepSemaphoresPerBlock,
          ConstructSemaphore, Destruct<Thread::Semaphore>)
    , m_pProfilingCallback(parameters.mpProfilingCallback)
    , m_pProfilingUserData(parameters.mpProfilingUserData)
    , m_bImmediate(parameters.mbCallingThreadMayRunJobsImmediate)
    , m_bFreshContext(parameters.mbFreshContextForImmediateJobs)
    , m_mainContext(this)
{
    m_bProfiling.store(parameters.mbProfiling);
    m_jobs.SetAllocator(allocator);
    m_metrics.SetAllocator(metricsAllocator);
    m_waiters.SetAllocator(allocator);
    m_contexts.SetAllocator(allocator);
    m_sleepSemaphores.SetAllocator(allocator);
}

JobSchedulerImpl::~JobSchedulerImpl()
{
    m_priorityQueue.Release();
}

bool JobSchedulerImpl::Init(const JobScheduler::Parameters& parameters)
{
    // Init stops at the first failure. JobScheduler::Initialize then destroys this object, and
    // each pool gives back what it had grown.
    return m_priorityQueue.Init(m_pAllocator, parameters.mnPriorityQueueCapacity)
        && m_jobs.Grow(InAdvance(parameters.mnJobInstancesInAdvance))
        && m_metrics.Grow(InAdvance(parameters.mnMetricsInAdvance))
        && m_waiters.Grow(InAdvance(parameters.mnSyncWaitersInAdvance))
        && m_contexts.Grow(InAdvance(parameters.mnContextsInAdvance))
        && m_sleepSemaphores.Grow(InAdvance(parameters.mnSleepSemaphoresInAdvance));
}

JobInstanceHandle JobSchedulerImpl::Add(
    const EntryPoint& entry, const unsigned long arguments[4], bool ready)
{
    auto* job = static_cast<JobInstance*>(m_jobs.Alloc());
    if (!job)
        return JobInstanceHandle();
    job->SetUp(this, entry, arguments, ready);
    // The handle records the generation before MakeReady, because a job run immediately may finish
    // and retire inside that call; the handle then simply reads done.
    JobInstanceHandle handle(job, job->Generation());
    if (ready)
        MakeReady(job, true);
    return handle;
}

JobContext* JobSchedulerImpl::AcquireContext()
{
    auto* context = static_cast<JobContext*>(m_contexts.Alloc());
    if (!context)
        return nullptr;
    // A reused context keeps the fields of its last user, so every one of them is reset here.
    context->m_pScheduler = this;
    context->m_pPending = nullptr;
    context->m_affinity = 255;
    context->m_group = 0;
    context->m_row = 255;
    return context;
}

void JobSchedulerImpl::ReleaseContext(JobContext* context)
{
    m_contexts.Free(context);
}

bool JobSchedulerImpl::AddWaiter(
    JobInstance* job, uint32_t generation, bool atEnd, const SyncWaiter& waiter)
{
    auto* record = static_cast<SyncWaiter*>(m_waiters.Alloc());
    if (!record)
        return false;
    *record = waiter;
    TaggedStack& list = atEnd ? job->m_endWaiters : job->m_startWaiters;
    // The push is conditioned on the handle's generation still being current. When it is refused,
    // the record goes back to the pool and the event runs on this thread. False comes back only
    // when no record could be allocated.
    if (list.PushWhile(
            m_waiters, AtomicAllocator::NodeOf(record), [&] { return !job->IsDone(generation); }))
        return true;
    m_waiters.Free(record);
    waiter.Run(); // the job has passed that point
    return true;
}

void JobSchedulerImpl::SleepOn(JobInstance* job, uint32_t generation)
{
    auto* semaphore = static_cast<Thread::Semaphore*>(m_sleepSemaphores.Alloc());
    // Without a semaphore nothing blocks here; JobInstanceHandle::SleepOn then polls until the
    // generation moves on.
    if (!semaphore)
        return;
    SyncWaiter waiter;
    waiter.m_pSemaphore = semaphore;
    if (AddWaiter(job, generation, true, waiter))
        semaphore->Wait();
    m_sleepSemaphores.Free(semaphore);
}

} // namespace Qorv::Jobs::Detail
