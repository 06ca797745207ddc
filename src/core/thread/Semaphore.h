#pragma once
// Counting semaphore of the threading layer. Results: the count after the
// operation (>= 0) on success, -1 on error, -2 on timeout.

#include "core/thread/ThreadTime.h"
#include "platform/os/NativeSemaphore.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Thread {

struct SemaphoreParameters {
    int32_t mInitialCount = 0;
    int32_t mMaxCount = 0x7FFFFFFF;
    bool mbIntraProcess = true; // false: shareable between processes
};

class Semaphore {
public:
    // With no parameters: initialised now with the defaults when
    // `defaultParameters`, else left for Init.
    explicit Semaphore(
        const SemaphoreParameters* parameters = nullptr, bool defaultParameters = true);
    // {initialCount, 0x7FFFFFFF, intra-process}.
    explicit Semaphore(int initialCount);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // A negative initial count becomes 0, one above the maximum the maximum.
    // 0 without parameters; 1 when created, 0 when the host refused.
    int Init(const SemaphoreParameters* parameters);

    // Adds `count` (>= 0) and wakes as many waiters. -1, changing nothing,
    // when that would pass the maximum.
    int Post(int count = 1);
    // Takes one; `timeout` is absolute (kTimeoutNone: for ever,
    // kTimeoutImmediate: no wait).
    int Wait(const ThreadTime& timeout = kTimeoutNone);

    int GetCount() const { return m_count.load(std::memory_order_relaxed); }

private:
    int Taken();
    Platform::Os::WaitResult WaitOnce(const ThreadTime& timeout);

    Platform::Os::NativeSemaphore m_semaphore;
    std::atomic<int32_t> m_count {0};
    int32_t m_maxCount = 0x7FFFFFFF;
    bool m_bIntraProcess = true;
};

} // namespace Qorv::Thread
