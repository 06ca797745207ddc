/*
 * Holds a POSIX sem_t in a fixed aligned buffer, created with a bounded count and tracked by
 * m_created, so each call on an uncreated semaphore fails. Post adds to the count. The three waits
 * differ only in blocking, not blocking, or blocking until an absolute deadline, and each maps
 * errno through FromErrno.
 */
#include "platform/os/NativeSemaphore.h"

#include "platform/os/Deadline.h"

#include <cerrno>
#include <climits>
#include <semaphore.h>

namespace Platform::Os {

static_assert(sizeof(sem_t) <= 64 && alignof(sem_t) <= 16);
// Keeps kMaxCount within what the host accepts as an initial value.
static_assert(NativeSemaphore::kMaxCount <= unsigned(SEM_VALUE_MAX));

static sem_t* Native(void* storage)
{
    return static_cast<sem_t*>(storage);
}

// Maps the errno of a failed wait.
static WaitResult FromErrno()
{
    // Must run right after the failing call, before errno can change; EAGAIN comes from TryWait
    // when the count is zero.
    switch (errno) {
    case EINTR:
        return WaitResult::kInterrupted;
    case EAGAIN:
        return WaitResult::kBusy;
    case ETIMEDOUT:
        return WaitResult::kTimedOut;
    default:
        return WaitResult::kError;
    }
}

NativeSemaphore::~NativeSemaphore()
{
    Destroy();
}

bool NativeSemaphore::Create(unsigned initialCount, bool processShared)
{
    Destroy();
    // A count above kMaxCount is refused before sem_init; 0x80000000 returns false with nothing
    // created.
    if (initialCount > kMaxCount)
        return false;
    // A nonzero second argument makes the semaphore shared between processes, which only works
    // when the storage itself lies in shared memory.
    m_created = sem_init(Native(m_storage), processShared ? 1 : 0, initialCount) == 0;
    return m_created;
}

void NativeSemaphore::Destroy()
{
    if (m_created)
        sem_destroy(Native(m_storage));
    m_created = false;
}

bool NativeSemaphore::Post()
{
    return m_created && sem_post(Native(m_storage)) == 0;
}

WaitResult NativeSemaphore::Wait()
{
    if (!m_created)
        return WaitResult::kError;
    return sem_wait(Native(m_storage)) == 0 ? WaitResult::kOk : FromErrno();
}

WaitResult NativeSemaphore::TryWait()
{
    if (!m_created)
        return WaitResult::kError;
    return sem_trywait(Native(m_storage)) == 0 ? WaitResult::kOk : FromErrno();
}

WaitResult NativeSemaphore::WaitUntil(int64_t deadlineNanoseconds)
{
    if (!m_created)
        return WaitResult::kError;
    timespec deadline = ToTimespec(deadlineNanoseconds);
    // sem_timedwait measures the deadline on the host's real-time clock.
    return sem_timedwait(Native(m_storage), &deadline) == 0 ? WaitResult::kOk : FromErrno();
}

} // namespace Platform::Os
