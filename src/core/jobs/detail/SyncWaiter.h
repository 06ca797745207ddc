#pragma once
// One entry of a job's start or end waiter list: an event to run, or a
// sleeping thread's semaphore to post.

#include "core/jobs/Event.h"
#include "core/thread/Semaphore.h"

namespace Qorv::Jobs::Detail {

struct SyncWaiter {
    void Run() const
    {
        if (m_pSemaphore)
            m_pSemaphore->Post();
        else
            m_event.Run();
    }

    Event m_event;
    Thread::Semaphore* m_pSemaphore = nullptr;
};

} // namespace Qorv::Jobs::Detail
