/*
 * RunOneJob and Release forward to the scheduler. A private singly linked list, threaded through
 * each job's m_pNextPending, holds jobs made ready while this context runs.
 */
#include "core/jobs/JobContext.h"

#include "core/jobs/detail/JobInstance.h"
#include "core/jobs/detail/JobSchedulerImpl.h"

namespace Qorv::Jobs {

JobContext::JobContext(Detail::JobSchedulerImpl* scheduler, bool pooled)
    : m_pScheduler(scheduler)
    , m_bPooled(pooled)
{
}

bool JobContext::RunOneJob(uint8_t affinity, uint8_t group)
{
    return m_pScheduler->RunOneJob(*this, affinity, group, false);
}

void JobContext::Release()
{
    if (m_bPooled)
        m_pScheduler->ReleaseContext(this);
}

void JobContext::PushPending(Detail::JobInstance* job)
{
    // Last in, first out: PopPending returns the job pushed most recently, and returns null on an
    // empty list.
    job->m_pNextPending = m_pPending;
    m_pPending = job;
}

Detail::JobInstance* JobContext::PopPending()
{
    Detail::JobInstance* job = m_pPending;
    if (job)
        m_pPending = job->m_pNextPending;
    return job;
}

} // namespace Qorv::Jobs
