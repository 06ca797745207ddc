#pragma once
// A POSIX counting semaphore in opaque storage. Timed waits take an absolute
// deadline in nanoseconds on the wall clock (Clock.h WallClockNanoseconds).

#include "platform/os/WaitResult.h"

#include <cstdint>

namespace Platform::Os {

class NativeSemaphore {
public:
    // The largest count the host allows.
    static constexpr unsigned kMaxCount = 0x7FFFFFFF;

    NativeSemaphore() = default;
    ~NativeSemaphore();
    NativeSemaphore(const NativeSemaphore&) = delete;
    NativeSemaphore& operator=(const NativeSemaphore&) = delete;

    // Creates the semaphore with `initialCount` (at most kMaxCount); shared
    // between processes when asked. False when the host refuses.
    bool Create(unsigned initialCount, bool processShared);
    void Destroy();
    bool IsCreated() const { return m_created; }

    // Adds one and wakes one waiter; false when the host refuses.
    bool Post();
    // Each returns kInterrupted when a signal handler broke the wait.
    WaitResult Wait();
    WaitResult TryWait();
    WaitResult WaitUntil(int64_t deadlineNanoseconds);

private:
    alignas(16) unsigned char m_storage[64] = {};
    bool m_created = false;
};

} // namespace Platform::Os
