/*
 * Each handle operation checks the recorded generation against the instance before acting, and
 * hands waiting and event registration to the instance's scheduler. A default handle has no
 * instance and reads done.
 */
#include "core/jobs/JobInstanceHandle.h"

#include "core/jobs/detail/JobInstance.h"
#include "core/jobs/detail/JobSchedulerImpl.h"
#include "core/jobs/detail/SyncWaiter.h"
#include "core/thread/ThreadTime.h"

namespace Qorv::Jobs {

using Detail::JobInstance;

bool JobInstanceHandle::IsDone() const
{
    return !m_pInstance || m_pInstance->IsDone(m_generation);
}

void JobInstanceHandle::Enable()
{
    JobInstance::ReleaseDependency(m_pInstance, m_generation, true);
}

void JobInstanceHandle::SleepOn()
{
    if (IsDone())
        return;
    // When the scheduler gets no semaphore, it returns without blocking, and the loop below polls
    // until done.
    m_pInstance->m_pScheduler->SleepOn(m_pInstance, m_generation);
    // The end events run before the generation moves on: wait for that too.
    while (!IsDone())
        Thread::ThreadSleep(Thread::kTimeoutImmediate);
}

bool JobInstanceHandle::AddEvent(const Event& event, When when)
{
    if (IsDone()) {
        event.Run();
        return true;
    }
    Detail::SyncWaiter waiter;
    waiter.m_event = event;
    return m_pInstance->m_pScheduler->AddWaiter(
        m_pInstance, m_generation, when == kWhenEnd, waiter);
}

Event JobInstanceHandle::AddBarrier()
{
    // A null or finished job, or a dependency count already at its maximum, yields an empty event,
    // so releasing it does nothing.
    if (!m_pInstance || !m_pInstance->AddDependency(m_generation))
        return Event();
    return Event(Event::kKindBarrier, reinterpret_cast<unsigned long>(m_pInstance), m_generation);
}

} // namespace Qorv::Jobs
