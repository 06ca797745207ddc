#pragma once
// A recursive pthread mutex kept in opaque storage, so that callers need no
// OS header. Deadlines are absolute nanoseconds on the wall clock
// (Clock.h WallClockNanoseconds), the clock of the threading layer's timeouts.

#include "platform/os/WaitResult.h"

#include <cstdint>

namespace Platform::Os {

class NativeMutex {
public:
    NativeMutex() = default;
    ~NativeMutex();
    NativeMutex(const NativeMutex&) = delete;
    NativeMutex& operator=(const NativeMutex&) = delete;

    // Creates the mutex (recursive; shared between processes when asked).
    // Returns false when the host refuses. A created mutex is destroyed first.
    bool Create(bool processShared);
    void Destroy();
    bool IsCreated() const { return m_created; }

    WaitResult Lock();
    WaitResult TryLock();
    // Waits until the mutex is taken or `deadlineNanoseconds` has passed.
    WaitResult LockUntil(int64_t deadlineNanoseconds);
    // False when the calling thread does not hold the mutex.
    bool Unlock();

    // The pthread_mutex_t, for NativeCondition.
    void* Handle() { return m_storage; }

private:
    alignas(16) unsigned char m_storage[64] = {};
    bool m_created = false;
};

} // namespace Platform::Os
