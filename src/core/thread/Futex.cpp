/*
 * Implements the use-count lock. TryTake claims a free lock with one compare-and-swap. Otherwise
 * Lock adds itself to the count and either nests or sleeps on the semaphore. Unlock posts the
 * semaphore to hand the lock to one sleeper, and Take records the owner only after the count has
 * given the caller the lock.
 */
#include "core/thread/Futex.h"

namespace Qorv::Thread {

Futex::Futex(uint16_t spinCount)
    : m_spinCount(spinCount)
{
}

bool Futex::IsHeldByCurrentThread() const
{
    return m_owner.load(std::memory_order_relaxed) == GetThreadId();
}

void Futex::Take()
{
    m_owner.store(GetThreadId(), std::memory_order_relaxed);
    m_recursionCount = 1;
}

bool Futex::TryTake()
{
    int32_t expected = 0;
    if (!m_useCount.compare_exchange_strong(expected, 1, std::memory_order_acquire))
        return false;
    Take();
    return true;
}

// Spins while the holder has no other waiter; true when the lock was taken.
bool Futex::Spin()
{
    for (unsigned i = 0; i < m_spinCount; ++i) {
        int32_t count = m_useCount.load(std::memory_order_relaxed);
        // A count above 1 means other threads already wait, so spinning stops.
        if (count > 1)
            return false;
        if (count == 0 && TryTake())
            return true;
    }
    return false;
}

void Futex::Lock()
{
    if (m_spinCount != 0) {
        if (TryTake())
            return;
        // A holder skips spinning, since the count cannot drop to 0 while it holds the lock.
        if (!IsHeldByCurrentThread() && Spin())
            return;
    }
    if (m_useCount.fetch_add(1, std::memory_order_acquire) > 0) {
        if (IsHeldByCurrentThread()) {
            ++m_recursionCount;
            return;
        }
        WaitFSemaphore(); // the releaser hands the lock over
    }
    Take();
}

void Futex::Unlock()
{
    if (!IsHeldByCurrentThread())
        return; // not ours to release
    if (m_recursionCount-- > 1) {
        m_useCount.fetch_sub(1, std::memory_order_release);
        return;
    }
    m_owner.store(kThreadIdInvalid, std::memory_order_relaxed);
    // Example: A holds and B waits, so the count is 2. A's release leaves 1, so one post wakes B,
    // which then runs Take.
    if (m_useCount.fetch_sub(1, std::memory_order_release) - 1 > 0)
        SignalFSemaphore();
}

void Futex::SignalFSemaphore()
{
    m_semaphore.Post(1);
}

void Futex::WaitFSemaphore()
{
    m_semaphore.Wait(kTimeoutNone);
}

} // namespace Qorv::Thread
