/*
 * Wraps a native condition variable and keeps the layer Mutex's owner and depth fields consistent
 * around each wait.
 */
#include "core/thread/Condition.h"

namespace Qorv::Thread {

using Platform::Os::WaitResult;

Condition::Condition()
{
    m_condition.Create();
}

int Condition::Wait(Mutex* mutex, const ThreadTime& timeout)
{
    if (!mutex || mutex->m_owner.load(std::memory_order_relaxed) != GetThreadId()
        || mutex->m_lockCount != 1)
        return -1;
    // The owner fields are cleared because the native wait releases the mutex, and another thread
    // may lock it in the meantime.
    mutex->m_lockCount = 0;
    mutex->m_owner.store(kThreadIdInvalid, std::memory_order_relaxed);
    // kTimeoutNone waits without a limit; any other timeout is passed on as an absolute time in
    // nanoseconds.
    WaitResult result = timeout == kTimeoutNone
        ? m_condition.Wait(mutex->m_mutex)
        : m_condition.WaitUntil(mutex->m_mutex, ToNanoseconds(timeout));
    // pthread holds the mutex again on every return, errors included.
    mutex->m_owner.store(GetThreadId(), std::memory_order_relaxed);
    mutex->m_lockCount = 1;
    if (result == WaitResult::kOk)
        return 0;
    return result == WaitResult::kTimedOut ? -2 : -1;
}

bool Condition::Signal(bool all)
{
    return all ? m_condition.Broadcast() : m_condition.Signal();
}

} // namespace Qorv::Thread
