// Making jobs ready and running them. A job made ready while another runs
// on the same thread (its end releasing a barrier, say) waits in that
// context's pending list and runs right after it, so long chains of jobs do
// not nest calls.
#include "core/jobs/detail/JobSchedulerImpl.h"

#include "core/jobs/JobMetrics.h"
#include "core/jobs/detail/JobInstance.h"
#include "core/jobs/detail/SyncWaiter.h"
#include "core/thread/ThreadTime.h"

#include <csignal>
#include <cstring>

namespace Qorv::Jobs::Detail {

namespace {

// Context of the job now running on this thread, or null. RunImmediate reads it to queue a job
// made ready inside a running job, and Dispatch saves and restores it so that a nested dispatch
// (Enqueue helping a full queue, say) hands the outer context back.
thread_local JobContext* t_pCurrentContext = nullptr;

int64_t NowNanoseconds()
{
    return Thread::ToNanoseconds(Thread::GetThreadTime());
}

Thread::ThreadTime Milliseconds(unsigned long milliseconds)
{
    // Splits milliseconds into whole seconds and a nanosecond remainder, so 2500 gives {2,
    // 500000000}.
    return Thread::ThreadTime {
        int64_t(milliseconds / 1000), int32_t(milliseconds % 1000) * 1000000};
}

} // namespace

void JobSchedulerImpl::MakeReady(JobInstance* job, bool fromAdd)
{
    // Counted before the job runs or is queued, so WaitOnAllJobs cannot read zero while the job is
    // still in flight; Dispatch takes the count back after Finish.
    m_outstanding.fetch_add(1, std::memory_order_relaxed);
    if (m_bImmediate)
        RunImmediate(job, fromAdd);
    else
        Enqueue(job);
}

void JobSchedulerImpl::RunImmediate(JobInstance* job, bool fromAdd)
{
    JobContext* current = t_pCurrentContext;
    // A job from Add runs here even inside another job, since Add's caller expects it done when
    // Add returns. A context of another scheduler does not take the job.
    if (!fromAdd && current && current->m_pScheduler == this) {
        current->PushPending(job);
        return;
    }
    JobContext context(this);
    // A non-fresh context starts with the main context's affinity and group; a fresh one keeps the
    // JobContext defaults.
    if (!m_bFreshContext) {
        context.m_affinity = m_mainContext.m_affinity;
        context.m_group = m_mainContext.m_group;
    }
    Dispatch(context, job);
    // Jobs that the jobs run here made ready were pushed onto this context and run one after
    // another, not nested.
    while (JobInstance* next = context.PopPending())
        Dispatch(context, next);
}

void JobSchedulerImpl::Enqueue(JobInstance* job)
{
    if (job->m_flags & JobInstance::kFlagPriorityQueue) {
        // Retries until a slot frees. Meanwhile this thread runs one job that fits affinity 255
        // and group 0, and only yields when none could be taken.
        while (!m_priorityQueue.Insert(job)) {
            JobContext caller(this); // the queue is full: help empty it
            if (!RunOneJob(caller, 255, 0, false))
                Thread::ThreadSleep(Thread::kTimeoutImmediate);
        }
        return;
    }
    TaggedStack& stack
        = (job->m_flags & JobInstance::kFlagKeptApart) ? m_keptApartJobs : m_normalJobs;
    // Jobs outside the priority queue go to one of two stacks; TakeQueued empties the kept-apart
    // stack first.
    stack.Push(m_jobs, AtomicAllocator::NodeOf(job));
}

void JobSchedulerImpl::Dispatch(JobContext& context, JobInstance* job)
{
    JobContext* previous = t_pCurrentContext;
    t_pCurrentContext = &context;
    m_busyContexts.fetch_add(1, std::memory_order_relaxed);
    job->m_busyCount.fetch_add(1, std::memory_order_relaxed);
    bool profiling = m_bProfiling.load(std::memory_order_relaxed);
    int64_t start = profiling ? NowNanoseconds() : 0;
    // Start waiters run before the code. Close hands back kClosed on a later run, so RunWaiters
    // then does nothing.
    RunWaiters(job->m_startWaiters.Close()); // nothing on a further run
    RunCode(context, job);
    if (profiling)
        Report(job, start);
    job->m_busyCount.fetch_sub(1, std::memory_order_relaxed);
    Finish(job);
    // The thread's context is restored before the counts drop. The outstanding count drops last,
    // with release, so a waiter that reads zero with acquire also sees the job's effects.
    t_pCurrentContext = previous;
    m_busyContexts.fetch_sub(1, std::memory_order_release);
    m_outstanding.fetch_sub(1, std::memory_order_release);
}

void JobSchedulerImpl::RunCode(JobContext& context, JobInstance* job)
{
    const unsigned long* a = job->m_arguments;
    uint8_t flags = job->m_flags;
    // SIGINT is raised before the code, so a debugger stops on entry.
    if (flags & JobInstance::kFlagDebugBreak)
        std::raise(SIGINT);
    void* code = const_cast<void*>(job->m_pCode);
    // Code may be null; then only the run-mode flags below act. kFlagContext picks the form that
    // also receives the running context.
    if (code && (flags & JobInstance::kFlagContext))
        reinterpret_cast<JobContextFunction>(code)(&context, a[0], a[1], a[2], a[3]);
    else if (code)
        reinterpret_cast<JobFunction>(code)(a[0], a[1], a[2], a[3]);
    // Both run modes read a[0] after the code ran: a new group for this context, or a sleep in
    // milliseconds.
    if (flags & JobInstance::kFlagRunModeSetGroup)
        context.m_group = uint8_t(a[0]);
    if (flags & JobInstance::kFlagRunModeSleep)
        Thread::ThreadSleep(Milliseconds(a[0]));
}

void JobSchedulerImpl::Report(JobInstance* job, int64_t startNanoseconds)
{
    if (!m_pProfilingCallback)
        return;
    JobMetrics local;
    auto* metrics = static_cast<JobMetrics*>(m_metrics.Alloc());
    // When the metrics pool is empty, a record on the stack stands in. The callback gets a
    // reference that lasts only for the call.
    JobMetrics& record = metrics ? *metrics : local;
    uint32_t packed = job->m_packed.load(std::memory_order_relaxed);
    std::memcpy(record.mName, job->m_name, sizeof record.mName);
    // The packed word holds priority in bits 8 to 15, group in 16 to 23 and affinity in 24 to 31,
    // so 0x03020100 gives priority 1, group 2 and affinity 3.
    record.mPriority = uint8_t(packed >> 8);
    record.mGroup = uint8_t(packed >> 16);
    record.mAffinity = uint8_t(packed >> 24);
    record.mStartNanoseconds = startNanoseconds;
    record.mEndNanoseconds = NowNanoseconds();
    m_pProfilingCallback(record, m_pProfilingUserData);
    m_metrics.Free(metrics);
}

void JobSchedulerImpl::Finish(JobInstance* job)
{
    // Only a finished job runs its end waiters and goes back to the pool.
    if (!job->EndRun())
        return; // barriers added while it was ready: it runs again once released
    RunWaiters(job->m_endWaiters.Close());
    job->Retire();
    m_jobs.Free(job);
}

void JobSchedulerImpl::RunWaiters(uint32_t first)
{
    if (first == TaggedStack::kClosed)
        return;
    // Reverses the links in place. A list 3, 2, 1, where 1 was added first, becomes 1, 2, 3.
    uint32_t ordered = 0; // the list is newest first: run in the order added
    while (first != 0) {
        PoolNode* node = m_waiters.NodeAt(first);
        uint32_t next = node->m_next.load(std::memory_order_relaxed);
        node->m_next.store(ordered, std::memory_order_relaxed);
        ordered = first;
        first = next;
    }
    while (ordered != 0) {
        PoolNode* node = m_waiters.NodeAt(ordered);
        ordered = node->m_next.load(std::memory_order_relaxed);
        // Copied before the node is freed, so a waiter added from inside Run may reuse that node.
        SyncWaiter waiter = *static_cast<SyncWaiter*>(AtomicAllocator::PayloadOf(node));
        m_waiters.Free(AtomicAllocator::PayloadOf(node));
        waiter.Run();
    }
}

} // namespace Qorv::Jobs::Detail
