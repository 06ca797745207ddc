/*
 * Holds a recursive pthread mutex in a fixed aligned buffer, created and destroyed explicitly and
 * tracked by m_created, so locking an uncreated mutex returns kError. The pthread error codes of
 * Lock, TryLock and LockUntil go through FromError, and LockUntil turns its deadline into a
 * timespec with ToTimespec.
 */
#include "platform/os/NativeMutex.h"

#include "platform/os/Deadline.h"

#include <cerrno>
#include <pthread.h>

namespace Platform::Os {

// Fails the build if the host's type outgrows the 64-byte, 16-aligned buffer declared in the
// header.
static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 16);

static pthread_mutex_t* Native(void* storage)
{
    return static_cast<pthread_mutex_t*>(storage);
}

// EBUSY comes from TryLock when another thread holds the mutex, and ETIMEDOUT from LockUntil;
// every other code is kError.
static WaitResult FromError(int error)
{
    switch (error) {
    case 0:
        return WaitResult::kOk;
    case EBUSY:
        return WaitResult::kBusy;
    case ETIMEDOUT:
        return WaitResult::kTimedOut;
    default:
        return WaitResult::kError;
    }
}

NativeMutex::~NativeMutex()
{
    Destroy();
}

bool NativeMutex::Create(bool processShared)
{
    Destroy();
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return false;
    // Recursive: the owning thread may lock again and must unlock once per lock.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setpshared(
        &attr, processShared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE);
    m_created = pthread_mutex_init(Native(m_storage), &attr) == 0;
    // The attribute object is only needed during init, so it is destroyed whether or not init
    // succeeded.
    pthread_mutexattr_destroy(&attr);
    return m_created;
}

void NativeMutex::Destroy()
{
    if (m_created)
        pthread_mutex_destroy(Native(m_storage));
    m_created = false;
}

WaitResult NativeMutex::Lock()
{
    return m_created ? FromError(pthread_mutex_lock(Native(m_storage))) : WaitResult::kError;
}

WaitResult NativeMutex::TryLock()
{
    return m_created ? FromError(pthread_mutex_trylock(Native(m_storage))) : WaitResult::kError;
}

WaitResult NativeMutex::LockUntil(int64_t deadlineNanoseconds)
{
    if (!m_created)
        return WaitResult::kError;
    timespec deadline = ToTimespec(deadlineNanoseconds);
    // pthread_mutex_timedlock measures the deadline on the host's real-time clock; a deadline
    // already past returns ETIMEDOUT unless the mutex is free.
    return FromError(pthread_mutex_timedlock(Native(m_storage), &deadline));
}

bool NativeMutex::Unlock()
{
    return m_created && pthread_mutex_unlock(Native(m_storage)) == 0;
}

} // namespace Platform::Os
