#pragma once
// Light recursive lock: an atomic use count (holder's levels plus waiters)
// with a semaphore for the waiters. Taking a free lock costs one
// compare-and-swap; a positive spin count lets a contender spin that many
// times while the holder has no other waiter before it sleeps.

#include "core/thread/Semaphore.h"
#include "core/thread/ThreadId.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Thread {

class Futex {
public:
    explicit Futex(uint16_t spinCount = 0);
    Futex(const Futex&) = delete;
    Futex& operator=(const Futex&) = delete;

    // Waits until the calling thread holds the lock; a holder adds one level.
    void Lock();
    // Drops one level; the last wakes one waiter. Ignored unless the caller holds it.
    void Unlock();

    // The semaphore lives in the futex: create and destroy do nothing.
    void CreateFSemaphore() { }
    void DestroyFSemaphore() { }
    void SignalFSemaphore();
    void WaitFSemaphore();

    bool IsHeldByCurrentThread() const;

private:
    bool TryTake();
    bool Spin();
    void Take();

    std::atomic<int32_t> m_useCount {0};
    uint16_t m_recursionCount = 0; // changed only by the holder
    uint16_t m_spinCount = 0;
    std::atomic<ThreadId> m_owner {kThreadIdInvalid};
    Semaphore m_semaphore {0};
};

} // namespace Qorv::Thread
