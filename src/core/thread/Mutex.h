#pragma once
// Recursive mutex of the threading layer. Results: the new lock count (>= 1)
// on success, -1 on error, -2 on timeout.

#include "core/thread/ThreadId.h"
#include "core/thread/ThreadTime.h"
#include "platform/os/NativeMutex.h"

#include <atomic>

namespace Qorv::Thread {

struct MutexParameters {
    bool mbIntraProcess = true; // false: shareable between processes
};

class Mutex {
public:
    // With no parameters: initialised now as intra-process when
    // `defaultParameters`, else left for Init.
    explicit Mutex(const MutexParameters* parameters = nullptr, bool defaultParameters = true);
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // 0 without parameters (nothing done); 1 when created, 0 when the host refused.
    int Init(const MutexParameters* parameters);

    // `timeout` is absolute; kTimeoutNone waits for ever, kTimeoutImmediate tries once.
    int Lock(const ThreadTime& timeout = kTimeoutNone);
    // Returns the remaining lock count, or -1 when the caller does not hold it.
    int Unlock();

private:
    friend class Condition;

    int Locked(Platform::Os::WaitResult result);

    Platform::Os::NativeMutex m_mutex;
    int m_lockCount = 0; // changed only by the holder
    std::atomic<ThreadId> m_owner {kThreadIdInvalid};
};

} // namespace Qorv::Thread
