/*
 * Wraps a native mutex with an owner id and a lock count. Every Lock path passes the native wait
 * result through Locked, which records the owner and raises the count on success. Unlock checks
 * the owner before lowering the count.
 */
#include "core/thread/Mutex.h"

namespace Qorv::Thread {

using Platform::Os::WaitResult;

Mutex::Mutex(const MutexParameters* parameters, bool defaultParameters)
{
    if (parameters) {
        Init(parameters);
    } else if (defaultParameters) {
        MutexParameters defaults;
        Init(&defaults);
    }
}

int Mutex::Init(const MutexParameters* parameters)
{
    if (!parameters)
        return 0;
    // Create receives true only when the lock must be shareable between processes, the negation of
    // mbIntraProcess.
    return m_mutex.Create(!parameters->mbIntraProcess) ? 1 : 0;
}

int Mutex::Locked(WaitResult result)
{
    switch (result) {
    case WaitResult::kOk:
        // The owner is stored before the count rises, so a second Lock by the holder returns 2 and
        // its Unlock then returns 1.
        m_owner.store(GetThreadId(), std::memory_order_relaxed);
        return ++m_lockCount;
    case WaitResult::kBusy:
    case WaitResult::kTimedOut:
        return -2;
    default:
        return -1;
    }
}

int Mutex::Lock(const ThreadTime& timeout)
{
    if (timeout == kTimeoutNone)
        return Locked(m_mutex.Lock());
    if (timeout == kTimeoutImmediate)
        return Locked(m_mutex.TryLock());
    return Locked(m_mutex.LockUntil(ToNanoseconds(timeout)));
}

int Mutex::Unlock()
{
    // Only the holder may touch the count; anyone else gets an error.
    if (m_owner.load(std::memory_order_relaxed) != GetThreadId() || m_lockCount <= 0)
        return -1;
    // The owner is cleared while this thread still holds the native lock, so it cannot overwrite
    // the id of a thread that locks next.
    int remaining = --m_lockCount;
    if (remaining == 0)
        m_owner.store(kThreadIdInvalid, std::memory_order_relaxed);
    m_mutex.Unlock();
    return remaining;
}

} // namespace Qorv::Thread
