/*
 * Builds the recursive lock from a three-state futex word and an owner id. Lock and TryLock move
 * the word from 0 to 1 with one compare-exchange; LockSlow spins, then sleeps with the word at 2;
 * Unlock sets it to 0 and wakes one sleeper when it was 2. The owner id lets the holding thread
 * just count another level.
 */
#include "platform/os/RecursiveMutex.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

// pthread_self is never 0 for a live thread and costs one register read.
uint64_t CallerId()
{
    return uint64_t(pthread_self());
}

void FutexWait(std::atomic<uint32_t>* word, uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_PRIVATE, expected, nullptr,
        nullptr, 0);
}

void FutexWakeOne(std::atomic<uint32_t>* word)
{
    syscall(
        SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

void RecursiveMutex::Lock()
{
    uint64_t self = CallerId();
    // Only this thread can have stored its own id, so a match means the caller already holds the
    // lock.
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_recursion;
        return;
    }
    uint32_t expected = 0;
    if (!m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire))
        LockSlow();
    m_owner.store(self, std::memory_order_relaxed);
    m_recursion = 1;
}

// Polls while the lock is held without waiters, then sleeps; a thread that
// sleeps marks the state 2 so that the releasing thread wakes one waiter.
void RecursiveMutex::LockSlow()
{
    for (int i = 0; i < kSpinCount; ++i) {
        uint32_t state = m_state.load(std::memory_order_relaxed);
        if (state == 2)
            break;
        uint32_t expected = 0;
        if (state == 0 && m_state.compare_exchange_weak(expected, 1, std::memory_order_acquire))
            return;
        CpuRelax();
    }
    // The exchange both takes the lock when it returns 0 and marks that sleepers may exist; the
    // wait returns at once if the word is no longer 2 when the kernel checks it.
    while (m_state.exchange(2, std::memory_order_acquire) != 0)
        FutexWait(&m_state, 2);
}

bool RecursiveMutex::TryLock()
{
    uint64_t self = CallerId();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_recursion;
        return true;
    }
    uint32_t expected = 0;
    if (!m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire))
        return false;
    m_owner.store(self, std::memory_order_relaxed);
    m_recursion = 1;
    return true;
}

void RecursiveMutex::Unlock()
{
    if (--m_recursion != 0)
        return;
    // The owner is cleared before the word is released, so this store cannot overwrite the id
    // stored by the next thread to take the lock.
    m_owner.store(0, std::memory_order_relaxed);
    if (m_state.exchange(0, std::memory_order_release) == 2)
        FutexWakeOne(&m_state);
}

bool RecursiveMutex::IsOwnedByCaller() const
{
    return m_owner.load(std::memory_order_relaxed) == CallerId();
}

} // namespace Platform::Os
