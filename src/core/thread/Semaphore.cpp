/*
 * Keeps its own atomic count beside the native semaphore so that it can enforce a maximum and
 * report counts. Post reserves room in that count before posting natively, and Wait lowers it
 * after each native wake. Both constructors go through Init, which clamps the parameters before
 * creating the native semaphore.
 */
#include "core/thread/Semaphore.h"

#include <algorithm>

namespace Qorv::Thread {

using Platform::Os::WaitResult;

Semaphore::Semaphore(const SemaphoreParameters* parameters, bool defaultParameters)
{
    if (parameters) {
        Init(parameters);
    } else if (defaultParameters) {
        SemaphoreParameters defaults;
        Init(&defaults);
    }
}

Semaphore::Semaphore(int initialCount)
{
    SemaphoreParameters parameters;
    parameters.mInitialCount = initialCount;
    Init(&parameters);
}

int Semaphore::Init(const SemaphoreParameters* parameters)
{
    if (!parameters)
        return 0;
    // A negative maximum becomes 0, and the initial count is clamped into 0..max, so an initial
    // count of 10 with a maximum of 5 starts at 5.
    m_maxCount = std::max(parameters->mMaxCount, 0);
    int32_t initial = std::clamp(parameters->mInitialCount, 0, m_maxCount);
    m_bIntraProcess = parameters->mbIntraProcess;
    m_count.store(initial);
    return m_semaphore.Create(unsigned(initial), !m_bIntraProcess) ? 1 : 0;
}

int Semaphore::Post(int count)
{
    if (count < 0 || !m_semaphore.IsCreated())
        return -1;
    // Reserve the new count first so that concurrent posts cannot pass the maximum.
    int32_t old = m_count.load();
    do {
        // The check is written as max - count < old so that it cannot overflow itself; with max 5
        // and old 4, posting 2 fails because 3 < 4.
        if (m_maxCount - count < old)
            return -1;
    } while (!m_count.compare_exchange_weak(old, old + count));
    for (int i = 0; i < count; ++i) {
        if (!m_semaphore.Post()) {
            // This undoes only the part of the reservation that was not posted, because the i
            // native posts that succeeded stay counted.
            m_count.fetch_sub(count - i);
            return -1;
        }
    }
    return old + count;
}

int Semaphore::Taken()
{
    // The result is the count after taking one, so 3 before gives 2.
    return m_count.fetch_sub(1) - 1;
}

WaitResult Semaphore::WaitOnce(const ThreadTime& timeout)
{
    if (timeout == kTimeoutNone)
        return m_semaphore.Wait();
    if (timeout == kTimeoutImmediate)
        return m_semaphore.TryWait();
    return m_semaphore.WaitUntil(ToNanoseconds(timeout));
}

int Semaphore::Wait(const ThreadTime& timeout)
{
    for (;;) {
        switch (WaitOnce(timeout)) {
        case WaitResult::kOk:
            return Taken();
        case WaitResult::kBusy:
        case WaitResult::kTimedOut:
            return -2;
        case WaitResult::kInterrupted:
            continue; // go round; the deadline is absolute
        default:
            return -1;
        }
    }
}

} // namespace Qorv::Thread
