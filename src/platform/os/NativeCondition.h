#pragma once
// A pthread condition variable in opaque storage. Timed waits take an absolute
// deadline in nanoseconds on the wall clock (Clock.h WallClockNanoseconds).

#include "platform/os/NativeMutex.h"
#include "platform/os/WaitResult.h"

#include <cstdint>

namespace Platform::Os {

class NativeCondition {
public:
    NativeCondition() = default;
    ~NativeCondition();
    NativeCondition(const NativeCondition&) = delete;
    NativeCondition& operator=(const NativeCondition&) = delete;

    bool Create();
    void Destroy();
    bool IsCreated() const { return m_created; }

    // `mutex` must be held once by the caller; it is released while waiting.
    WaitResult Wait(NativeMutex& mutex);
    WaitResult WaitUntil(NativeMutex& mutex, int64_t deadlineNanoseconds);
    bool Signal();
    bool Broadcast();

private:
    alignas(16) unsigned char m_storage[64] = {};
    bool m_created = false;
};

} // namespace Platform::Os
